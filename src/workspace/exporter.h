#pragma once
// A source text as a coloured document: HTML (a browser, a mail) or RTF (a
// word processor). The text is split into tokens by the editor's own
// highlighter and each token wears the colour item the editor gives it, in
// the font, size and tab width of the preferences, so the document looks
// like the editor on white paper.
//
// Colours: an item's colour that is none or the default falls back to the
// plain text's (the "Espaço em branco" item); the plain text's falls back to
// black on white. System colours take their classic light values, as a
// document has no platform palette.

#include <QByteArray>
#include <QString>

namespace vorn {

class TSynAnySyn;
struct TVornPreferences;

enum class TExportFormat { Html, Rtf };

// `fileName` chooses the language: C sources are tokenized without the
// xBase word lists and "&&" is no comment there. `words` gives the word
// lists of xBase sources (the program's keyword file's: LoadProgramKeywords).
//
// HTML: UTF-8, the text in a <pre> with "<", ">", "&" and '"' as entities
// and a span per run of tokens that looks other than the plain text.
QByteArray ExportAsHtml(const QString &text, const QString &title, const TVornPreferences &prefs,
                        const QString &fileName, const TSynAnySyn &words);
// RTF: ASCII; "\", "{" and "}" escaped, every other character as \uN? (N its
// signed 16-bit UTF-16 unit, two for a character beyond the BMP), control
// characters as \'hh, tabs as \tab and line ends as \par; a colour table of
// the colours used.
QByteArray ExportAsRtf(const QString &text, const QString &title, const TVornPreferences &prefs,
                       const QString &fileName, const TSynAnySyn &words);

QByteArray ExportDocument(TExportFormat format, const QString &text, const QString &title,
                          const TVornPreferences &prefs, const QString &fileName, const TSynAnySyn &words);

// Writes the document to `target` all at once (an existing file is replaced
// only when the whole document is written). Empty when done, else the reason
// in words for the user.
QString ExportToFile(TExportFormat format, const QString &target, const QString &text, const QString &title,
                     const TVornPreferences &prefs, const QString &fileName, const TSynAnySyn &words);

} // namespace vorn
