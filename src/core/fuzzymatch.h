#pragma once
// Fuzzy matching of what the user types against names (files, commands,
// symbols): the typed letters in order, anywhere in the name, case and
// accents aside ("simb" finds "Ir para símbolo"). Matches that start words
// and run together score higher, so "fo" puts "FileOpen" before "info".

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

struct TFuzzyMatch
{
    int score = 0;
    QList<int> positions; // of the matched characters in the text
};

// None when `pattern` is not in `text` in order; an empty pattern matches
// everything with score 0. Blanks in the pattern are skipped.
std::optional<TFuzzyMatch> FuzzyMatch(const QString &pattern, const QString &text);

// The text with accents taken off and in lower case, one character for
// each of the text's (what the matching compares).
QString FoldForMatch(const QString &text);

} // namespace vorn
