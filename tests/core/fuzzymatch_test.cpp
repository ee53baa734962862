#include "core/fuzzymatch.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(FuzzyMatch, MatchesTheTypedLettersInOrderCaseAndAccentsAside)
{
    struct Case { const char *pattern; const char *text; bool matches; };
    const Case cases[] = {
        {"", "anything", true},
        {"main", "main.prg", true},
        {"mprg", "main.prg", true},
        {"MAIN", "main.prg", true},
        {"simbolo", "Ir para símbolo no espaço de trabalho", true},
        {"símbolo", "Ir para simbolo", true},
        {"ir simb", "Ir para símbolo", true},       // blanks skipped
        {"abrir", "&Abrir", true},
        {"gmp", "main.prg", false},                 // out of order
        {"mainx", "main.prg", false},
        {"mainprgx", "main.prg", false},             // longer than what is left
        {"ç", "espaco", true},                       // a cedilla is its letter
    };
    for (const Case &c : cases) {
        const auto match = FuzzyMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text));
        EXPECT_EQ(match.has_value(), c.matches) << c.pattern << " in " << c.text;
        if (match && *c.pattern) {
            // The positions point at the typed letters.
            QString typed = FoldForMatch(QString::fromUtf8(c.pattern)).remove(u' ');
            ASSERT_EQ(match->positions.size(), typed.size()) << c.pattern;
            const QString folded = FoldForMatch(QString::fromUtf8(c.text));
            for (int k = 0; k < typed.size(); ++k)
                EXPECT_EQ(folded.at(match->positions[k]), typed.at(k)) << c.pattern << " in " << c.text;
        }
    }
}

TEST(FuzzyMatch, WordStartsAndRunsRankFirst)
{
    // {pattern, better, worse}
    struct Case { const char *pattern; const char *better; const char *worse; };
    const Case cases[] = {
        {"fo", "FileOpen", "info"},                     // word starts over the middle of a word
        {"main", "main.prg", "domain.prg"},             // at the start over inside
        {"main", "main.prg", "main_old_version.prg"},   // shorter on a tie
        {"ab", "abc", "a_x_b"},                          // a run over a gap
        {"irs", "Ir para símbolo", "Imprimir seleção"},
        {"ms", "my_source.prg", "programs.prg"},
        {"lp", "Localizar Próximo", "Salvar e Sair Depois"},
        {"sett", "General Settings...", "Spaces to Tabs"},    // a run inside over letters strewn from the start
        {"sett", "Set selection end", "Spaces to Tabs"},
    };
    for (const Case &c : cases) {
        const auto better = FuzzyMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.better));
        const auto worse = FuzzyMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.worse));
        ASSERT_TRUE(better.has_value()) << c.pattern << " in " << c.better;
        if (worse) {
            EXPECT_GT(better->score, worse->score) << c.pattern << ": " << c.better << " / " << c.worse;
        }
    }
}
