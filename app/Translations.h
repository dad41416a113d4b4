#pragma once

// Vellin speaks the language of the user's locale: its own catalogue, and Qt's for the standard
// buttons. The catalogues sit in share/vellin/translations beside the program's bin folder, in the
// build tree as once installed.
namespace Translations {

// Needs the application object; without a catalogue for the locale the texts stay English.
void install();

// Right-to-left locales mirror the windows even where no catalogue speaks their language.
void followTextDirection();

} // namespace Translations
