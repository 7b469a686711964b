/*
 * Gives the DORVALEX_SITE_WEB macro as text, without surrounding white space.
 */
#include "SiteWeb.h"

#ifndef DORVALEX_SITE_WEB
#define DORVALEX_SITE_WEB ""
#endif

namespace dorvalex {

QString SiteWeb()
{
    return QStringLiteral(DORVALEX_SITE_WEB).trimmed();
}

} // namespace dorvalex
