#include "process/terminalscreen.h"

#include "core/text.h"

#include <algorithm>

namespace vorn {

namespace {
// No real screen is larger; a sequence asking for more is clamped.
constexpr int kLargestSide = 1000;
// A sequence longer than this is no sequence: it is dropped.
constexpr qsizetype kLongestSequence = 64;
// A byte that starts no UTF-8 character, read as outside text is read
// (Windows-1252).
QChar byteChar(unsigned char c)
{
    static const QString high = [] {
        QByteArray bytes;
        for (int b = 0x80; b <= 0xFF; ++b)
            bytes += char(b);
        return DecodeBytes(bytes, TextEncoding::Windows1252);
    }();
    return c < 0x80 || high.size() != 0x80 ? QChar(c) : high.at(c - 0x80);
}

} // namespace

TTerminalScreen::TTerminalScreen(int rows, int columns)
    : m_rows(std::clamp(rows, 1, kLargestSide)), m_columns(std::clamp(columns, 1, kLargestSide))
{
    for (int i = 0; i < m_rows; ++i)
        m_screen << QString();
}

QString &TTerminalScreen::row(int r) { return m_screen[std::clamp(r, 0, m_rows - 1)]; }

void TTerminalScreen::lineFeed()
{
    if (m_row + 1 < m_rows) {
        ++m_row;
        return;
    }
    // At the bottom: the screen scrolls, its top line goes above it.
    QString top = m_screen.takeFirst();
    while (top.endsWith(u' '))
        top.chop(1);
    m_scrolled << top;
    m_screen << QString();
}

void TTerminalScreen::put(QChar c)
{
    if (m_column >= m_columns) {
        // Past the last column the text goes on on the next line.
        m_column = 0;
        lineFeed();
    }
    QString &line = row(m_row);
    if (line.size() <= m_column)
        line += QString(m_column - line.size(), u' ');
    if (m_column < line.size())
        line[m_column] = c;
    else
        line += c;
    ++m_column;
}

void TTerminalScreen::csi(QByteArrayView params, char final)
{
    if (params.startsWith('?') || params.startsWith('>') || params.startsWith('='))
        return; // private modes: the cursor shown, the mouse, wrapping
    QList<int> numbers;
    for (const QByteArray &part : params.toByteArray().split(';')) {
        bool ok = false;
        const int n = part.isEmpty() ? 0 : part.toInt(&ok);
        numbers << (ok ? std::clamp(n, 0, kLargestSide) : 0);
    }
    const auto arg = [&](int i, int fallback) { return i < numbers.size() && numbers[i] > 0 ? numbers[i] : fallback; };
    switch (final) {
    case 'H':
    case 'f':
        m_row = std::clamp(arg(0, 1) - 1, 0, m_rows - 1);
        m_column = std::clamp(arg(1, 1) - 1, 0, m_columns - 1);
        break;
    case 'A': m_row = std::max(0, m_row - arg(0, 1)); break;
    case 'B': m_row = std::min(m_rows - 1, m_row + arg(0, 1)); break;
    case 'C': m_column = std::min(m_columns - 1, m_column + arg(0, 1)); break;
    case 'D': m_column = std::max(0, m_column - arg(0, 1)); break;
    case 'G': m_column = std::clamp(arg(0, 1) - 1, 0, m_columns - 1); break;
    case 'd': m_row = std::clamp(arg(0, 1) - 1, 0, m_rows - 1); break;
    case 'J': {
        const int mode = numbers.value(0);
        if (mode == 2 || mode == 3) {
            for (QString &line : m_screen)
                line.clear();
        } else if (mode == 0) {
            row(m_row).truncate(m_column);
            for (int r = m_row + 1; r < m_rows; ++r)
                m_screen[r].clear();
        }
        break;
    }
    case 'K': {
        const int mode = numbers.value(0);
        QString &line = row(m_row);
        if (mode == 0)
            line.truncate(m_column);
        else if (mode == 2)
            line.clear();
        else if (mode == 1)
            for (int c = 0; c <= m_column && c < line.size(); ++c)
                line[c] = u' ';
        break;
    }
    default:
        break; // colours (m) and the rest: nothing to show
    }
}

void TTerminalScreen::Feed(const QByteArray &bytes)
{
    const QByteArray data = m_pending + bytes;
    m_pending.clear();
    const qsizetype n = data.size();
    qsizetype i = 0;
    if (m_inString) {
        // The rest of a long title: up to BEL or ESC backslash.
        while (i < n && data[i] != '\a' && !(data[i] == 0x1B && i + 1 < n && data[i + 1] == '\\'))
            ++i;
        if (i >= n) {
            if (n > 0 && data[n - 1] == 0x1B)
                m_pending = data.right(1);
            return;
        }
        i += data[i] == '\a' ? 1 : 2;
        m_inString = false;
    }
    while (i < n) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == 0x1B) {
            if (i + 1 >= n) {
                m_pending = data.mid(i);
                return;
            }
            const char next = data[i + 1];
            if (next == '[') {
                qsizetype j = i + 2;
                while (j < n && j - i < kLongestSequence && !(data[j] >= '@' && data[j] <= '~'))
                    ++j;
                if (j >= n) {
                    m_pending = data.mid(i);
                    return;
                }
                if (j - i < kLongestSequence)
                    csi(QByteArrayView(data).sliced(i + 2, j - i - 2), data[j]);
                i = j + 1;
            } else if (next == '(' || next == ')' || next == '#') {
                if (i + 2 >= n) {
                    m_pending = data.mid(i);
                    return;
                }
                i += 3; // a character set chosen
            } else if (next == ']') {
                // A title and the like, up to BEL or ESC backslash.
                qsizetype j = i + 2;
                while (j < n && data[j] != '\a' && !(data[j] == 0x1B && j + 1 < n && data[j + 1] == '\\'))
                    ++j;
                if (j >= n) {
                    if (n - i > 4096)
                        m_inString = true; // long: what comes is skipped up to its end
                    else
                        m_pending = data.mid(i);
                    return;
                }
                i = j + (data[j] == '\a' ? 1 : 2);
            } else {
                if (next == 'D')
                    lineFeed();
                else if (next == 'E') {
                    m_column = 0;
                    lineFeed();
                }
                i += 2; // ESC 7, ESC 8, ESC =, ...: nothing to show
            }
            continue;
        }
        if (c == '\n') {
            lineFeed();
            m_column = 0; // output to a pipe has no terminal turning LF into CR LF; lines start at the left
            ++i;
            continue;
        }
        if (c == '\r') {
            m_column = 0;
            ++i;
            continue;
        }
        if (c == '\b') {
            m_column = std::max(0, m_column - 1);
            ++i;
            continue;
        }
        if (c == '\t') {
            do
                put(u' ');
            while (m_column % 8 != 0 && m_column < m_columns);
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            ++i; // BEL and other controls
            continue;
        }
        // One character: UTF-8, else the byte alone.
        int length = 1;
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        // A lead byte whose next bytes are no continuation bytes starts no
        // character; one whose sequence is cut waits for the rest.
        bool continued = true;
        for (qsizetype k = i + 1; k < std::min(n, i + length); ++k)
            continued = continued && (static_cast<unsigned char>(data[k]) & 0xC0) == 0x80;
        if (!continued) {
            put(byteChar(c));
            ++i;
            continue;
        }
        if (i + length > n) {
            m_pending = data.mid(i);
            return;
        }
        const QString text = QString::fromUtf8(data.constData() + i, length);
        if (text.contains(QChar::ReplacementCharacter)) {
            put(byteChar(c)); // not UTF-8
            ++i;
            continue;
        }
        for (const QChar ch : text)
            put(ch);
        i += length;
    }
}

QStringList TTerminalScreen::TakeScrolled()
{
    QStringList out;
    out.swap(m_scrolled);
    return out;
}

QStringList TTerminalScreen::ScreenLines() const
{
    QStringList lines;
    for (const QString &row : m_screen) {
        QString line = row;
        while (line.endsWith(u' '))
            line.chop(1);
        lines << line;
    }
    // A screen cleared with blanks shows nothing below its last text.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString TTerminalScreen::Text() const { return (m_scrolled + ScreenLines()).join(u'\n'); }

} // namespace vorn
