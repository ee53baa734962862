#pragma once
// What a terminal would show of a program's output: console programs of
// this family write a screen (cursor moves, clears, colours) even when their
// output goes to a pipe. The screen model applies the usual ANSI/VT100
// sequences to a grid of a terminal's size; lines that scroll off its top
// are kept above it, as a terminal's scrollback. Plain output stays plain:
// line after line. Colours, modes and character sets are read and dropped.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vorn {

class TTerminalScreen
{
public:
    explicit TTerminalScreen(int rows = 24, int columns = 80);

    // Takes more output (UTF-8, a byte that is none read as Windows-1252; a
    // sequence or character cut between two calls is completed by the next).
    void Feed(const QByteArray &bytes);
    // Lines that scrolled off the screen: final, in order.
    const QStringList &Scrolled() const { return m_scrolled; }
    // Takes the scrolled lines out (a view that has shown them).
    QStringList TakeScrolled();
    // The screen's rows without their trailing blanks, and without the
    // blank rows after the last one with text.
    QStringList ScreenLines() const;
    // Everything: scrolled lines, then the screen.
    QString Text() const;

private:
    void put(QChar c);
    void lineFeed();
    void csi(QByteArrayView params, char final);
    QString &row(int r);

    int m_rows, m_columns;
    QStringList m_screen; // m_rows rows, each padded as written
    QStringList m_scrolled;
    int m_row = 0, m_column = 0;
    QByteArray m_pending;   // an unfinished sequence or character
    bool m_inString = false; // inside a long title (ESC ]) being skipped
};

} // namespace vorn
