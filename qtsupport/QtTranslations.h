#pragma once
// Qt's own texts (the standard buttons, the file and colour dialogs, socket errors) in Russian,
// as the rest of the window programs speak: the Russian catalogues that come with Qt.
namespace vqz {

// Installs Qt's Russian catalogues into the running application; call it once, right after the
// application object is made. False when they are not installed (Qt then speaks English).
bool LoadQtTranslations();

}  // namespace vqz
