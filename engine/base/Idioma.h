#pragma once

class QCoreApplication;

// The program speaks Brazilian Portuguese whatever the system's language: Qt's own texts (the
// standard buttons, the context menus of text fields and grids, the system file dialog) come
// from Qt's pt_BR translation, and every date, month name and number is written the Brazilian
// way. Called once, right after the application object exists. False when Qt's translation is
// not installed (Debian's qt6-translations-l10n); dates and numbers are Brazilian anyway.
bool usarPortuguesDoBrasil(QCoreApplication &app);
