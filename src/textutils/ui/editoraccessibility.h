#pragma once
// What the text editors show to assistive technology.
//
// QScintilla's own accessible interface turns the caret into a character
// offset at every caret move and every typed key, counting the characters
// from the start of the document: with the caret at the end of a 200 MB
// file each key costs seconds, even when no screen reader listens. While no
// assistive technology is active, the editors answer with Qt's plain
// editable-text interface instead; when one is, QScintilla's full one.

namespace vorn {

// Installs the choice; call once a QsciScintilla exists (QScintilla installs
// its own at the first one, and the one installed last is asked first).
// Calls after the first do nothing.
void InstallEditorAccessibility();

} // namespace vorn
