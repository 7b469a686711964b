#pragma once

#include <QString>

namespace dorvalex {

// The address of the product's web site, a setting of the build (DORVALEX_SITE_WEB); empty
// when the build names none, and then the dialogs show no link to it.
QString SiteWeb();

} // namespace dorvalex
