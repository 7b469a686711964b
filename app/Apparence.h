#pragma once

class QApplication;

namespace dorvalex {

// Qt's own French texts for the standard buttons and dialogs, whatever the desktop's language.
void ChargerTraductions(QApplication& application);

// The program's look: the Fusion style with a calm, warm palette.
void AppliquerApparence(QApplication& application);

} // namespace dorvalex
