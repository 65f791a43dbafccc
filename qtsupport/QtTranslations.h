#pragma once
// The window programs speak Russian whatever the system's locale is, and without a Russian
// locale installed on the system: Russian is the default locale (numbers, dates, the names of
// months), and Qt's own texts (the standard buttons, the file and colour dialogs, socket errors)
// come from the Russian catalogues that come with Qt.
namespace vqz {

// Sets Russian as the default locale and installs Qt's Russian catalogues into the running
// application; call it once, right after the application object is made. False when the
// catalogues are not installed (Qt's own texts then stay English; the locale is Russian anyway).
bool UseRussian();

// Only the catalogues: false when they are not installed.
bool LoadQtTranslations();

}  // namespace vqz
