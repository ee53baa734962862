/*
 * Compares a stored committed text with the edited text line by line. Both texts are split, line
 * ends kept, into views that point into QStrings the object owns. Update turns the diff engine's
 * blocks into git-style hunks. Marks, HunkAt, OldText, Reverted and HunkPatch read those hunks and
 * the line lists. Free functions quote patch paths and find and resolve merge conflict markers.
 */
#include "vcs/changemarks.h"

#include "diff/diff.h"

#include <algorithm>
#include <cstdio>

namespace vorn {

// Each line keeps its "\n", so "a\r\nb" gives "a\r\n" and "b"; a trailing newline adds no empty
// last line, and an empty text gives no lines.
std::vector<QStringView> SplitKeepingEnds(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\n') {
            lines.push_back(text.sliced(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < n)
        lines.push_back(text.sliced(start));
    return lines;
}

void TChangeMarks::SetBase(QString oldText)
{
    // The text is moved into the member before splitting, so the views point into m_old and not
    // into the argument.
    m_old = std::move(oldText);
    m_oldLines = SplitKeepingEnds(m_old);
    m_hunks.clear();
}

const std::vector<TGitHunk> &TChangeMarks::Update(const QString &newText)
{
    // The member copy is what m_newLines points into, and it stays valid until the next Update.
    m_new = newText;
    m_newLines = SplitKeepingEnds(m_new);
    m_hunks.clear();
    const TLineIds ids = MakeLineIds(m_oldLines, m_newLines, false, false);
    TDiff diff;
    // When the engine fails, the hunk list stays empty, so no line is marked.
    if (!diff.CompareHashes(ids.a.data(), ids.b.data(), int(ids.a.size()), int(ids.b.size())))
        return m_hunks;
    // The engine gives added, deleted and same-length modified blocks; git's
    // hunks join the blocks that touch. `shift` is new line minus old line
    // after the blocks seen so far.
    int shift = 0;
    for (const TDiffChange &c : diff.Changes()) {
        TGitHunk h;
        h.oldStart = c.Pos1;
        h.newStart = c.Pos1 + shift;
        switch (c.Kind) {
        case dcAdded:
            h.newStart = c.Pos2;
            h.newCount = c.Count;
            shift += c.Count;
            break;
        case dcDeleted:
            h.oldCount = c.Count;
            shift -= c.Count;
            break;
        default:
            h.newStart = c.Pos2;
            h.oldCount = h.newCount = c.Count;
            break;
        }
        if (!m_hunks.empty()) {
            TGitHunk &last = m_hunks.back();
            if (last.oldStart + last.oldCount == h.oldStart && last.newStart + last.newCount == h.newStart) {
                last.oldCount += h.oldCount;
                last.newCount += h.newCount;
                continue;
            }
        }
        m_hunks.push_back(h);
    }
    return m_hunks;
}

std::vector<TLineMarkAt> TChangeMarks::Marks() const
{
    std::vector<TLineMarkAt> marks;
    for (const TGitHunk &h : m_hunks) {
        if (h.newCount == 0) {
            // Lines gone: the mark sits on the line after the gap, or on the
            // last line when they were at the end.
            if (h.newStart < int(m_newLines.size()))
                marks.push_back({h.newStart, TLineMark::DeletedAbove});
            else
                marks.push_back({std::max(0, h.newStart - 1), TLineMark::DeletedBelow});
            continue;
        }
        const int modified = std::min(h.oldCount, h.newCount);
        for (int i = 0; i < h.newCount; ++i)
            marks.push_back({h.newStart + i, i < modified ? TLineMark::Modified : TLineMark::Added});
    }
    return marks;
}

int TChangeMarks::HunkAt(int line) const
{
    for (size_t i = 0; i < m_hunks.size(); ++i) {
        const TGitHunk &h = m_hunks[i];
        // A deletion hunk matches the line its mark sits on: the line after the gap, or the line
        // before it when the gap is at the end.
        if (h.newCount > 0 ? (line >= h.newStart && line < h.newStart + h.newCount)
                           : (line == h.newStart || (h.newStart >= int(m_newLines.size()) && line == h.newStart - 1)))
            return int(i);
    }
    return -1;
}

QString TChangeMarks::OldText(const TGitHunk &hunk) const
{
    QString out;
    // The loop stops at the old text's end, so a hunk reaching past it yields only the lines that
    // exist.
    for (int i = hunk.oldStart; i < hunk.oldStart + hunk.oldCount && i < int(m_oldLines.size()); ++i)
        out += m_oldLines[size_t(i)];
    return out;
}

QString TChangeMarks::Reverted(const TGitHunk &hunk) const
{
    QString out;
    out.reserve(m_new.size() + 64);
    const int n = int(m_newLines.size());
    // Keeps the new lines before the hunk, puts in its old lines and drops its new ones, then
    // keeps the rest.
    for (int i = 0; i < std::min(hunk.newStart, n); ++i)
        out += m_newLines[size_t(i)];
    out += OldText(hunk);
    for (int i = hunk.newStart + hunk.newCount; i < n; ++i)
        out += m_newLines[size_t(i)];
    return out;
}

QByteArray QuotePatchPath(const QByteArray &path)
{
    // Each byte is escaped on its own: quote, backslash, newline, tab and carriage return get
    // named escapes, and other control bytes and bytes from 0x7f up get three octal digits, so
    // UTF-8 "é" becomes "\303\251".
    QByteArray out = "\"";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                char octal[5];
                std::snprintf(octal, sizeof octal, "\\%03o", c);
                out += octal;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

QByteArray TChangeMarks::HunkPatch(const TGitHunk &hunk, const QString &path, TextEncoding encoding, int context) const
{
    const int oldN = int(m_oldLines.size());
    // Context comes from the base, capped by the lines that exist before and after the hunk, and
    // it counts on both sides because those lines are unchanged.
    const int before = std::min(context, hunk.oldStart);
    const int after = std::max(0, std::min(context, oldN - (hunk.oldStart + hunk.oldCount)));
    const int oldFrom = hunk.oldStart - before;
    const int oldLen = before + hunk.oldCount + after;
    const int newLen = before + hunk.newCount + after;
    // A side with no lines is numbered one line before its place.
    const int oldNumber = oldLen == 0 ? oldFrom : oldFrom + 1;
    const int newNumber = newLen == 0 ? hunk.newStart - before : hunk.newStart - before + 1;

    const QByteArray utf8Path = path.toUtf8();
    QByteArray patch;
    patch += "diff --git " + QuotePatchPath("a/" + utf8Path) + ' ' + QuotePatchPath("b/" + utf8Path) + '\n';
    patch += "--- " + QuotePatchPath("a/" + utf8Path) + '\n';
    patch += "+++ " + QuotePatchPath("b/" + utf8Path) + '\n';
    patch += "@@ -" + QByteArray::number(oldNumber) + ',' + QByteArray::number(oldLen) + " +" + QByteArray::number(newNumber) +
             ',' + QByteArray::number(newLen) + " @@\n";
    // Each line is encoded in the file's encoding, and a line without a line end is followed by
    // git's no-newline marker line.
    const auto line = [&patch, encoding](char sign, QStringView text) {
        patch += sign;
        patch += EncodeText(text.toString(), encoding);
        if (!text.endsWith(u'\n'))
            patch += "\n\\ No newline at end of file\n";
    };
    for (int i = oldFrom; i < hunk.oldStart; ++i)
        line(' ', m_oldLines[size_t(i)]);
    for (int i = 0; i < hunk.oldCount; ++i)
        line('-', m_oldLines[size_t(hunk.oldStart + i)]);
    for (int i = 0; i < hunk.newCount; ++i)
        line('+', m_newLines[size_t(hunk.newStart + i)]);
    for (int i = 0; i < after; ++i)
        line(' ', m_oldLines[size_t(hunk.oldStart + hunk.oldCount + i)]);
    return patch;
}

namespace {

bool markerLine(QStringView line, QStringView marker)
{
    // A marker counts only when it stands alone on its line or is followed by a space or line end,
    // so "<<<<<<<<" is ordinary text.
    if (!line.startsWith(marker))
        return false;
    if (line.size() == marker.size())
        return true;
    const QChar next = line[marker.size()];
    return next == u' ' || next == u'\r' || next == u'\n';
}

} // namespace

std::vector<TConflict> FindConflicts(QStringView text)
{
    std::vector<TConflict> out;
    const std::vector<QStringView> lines = SplitKeepingEnds(text);
    TConflict c;
    int state = 0; // 0 outside, 1 ours, 2 base, 3 theirs
    for (int i = 0; i < int(lines.size()); ++i) {
        const QStringView l = lines[size_t(i)];
        // A new "<<<<<<<" restarts in any state and drops an unfinished conflict, and a conflict
        // still open at the end is not returned.
        if (markerLine(l, u"<<<<<<<")) {
            c = TConflict();
            c.start = i;
            state = 1;
        } else if (state == 1 && markerLine(l, u"|||||||")) {
            c.base = i;
            state = 2;
        } else if ((state == 1 || state == 2) && markerLine(l, u"=======")) {
            c.middle = i;
            state = 3;
        } else if (state == 3 && markerLine(l, u">>>>>>>")) {
            c.end = i;
            out.push_back(c);
            state = 0;
        }
    }
    return out;
}

QString ResolveConflict(QStringView text, const TConflict &conflict, TConflictChoice choice)
{
    const std::vector<QStringView> lines = SplitKeepingEnds(text);
    // A conflict that does not fit the text's lines, or whose markers are out of order, leaves the
    // text unchanged.
    if (conflict.end >= int(lines.size()) || conflict.start >= conflict.middle || conflict.middle >= conflict.end)
        return text.toString();
    QString out;
    const int oursEnd = conflict.base >= 0 ? conflict.base : conflict.middle;
    for (int i = 0; i < int(lines.size()); ++i) {
        const bool inside = i >= conflict.start && i <= conflict.end;
        if (!inside) {
            out += lines[size_t(i)];
            continue;
        }
        // Ours lies between the start marker and the base or middle marker, and theirs between
        // middle and end, so the base section and all marker lines are always dropped.
        const bool ours = i > conflict.start && i < oursEnd;
        const bool theirs = i > conflict.middle && i < conflict.end;
        if ((ours && choice != TConflictChoice::Theirs) || (theirs && choice != TConflictChoice::Ours))
            out += lines[size_t(i)];
    }
    return out;
}

} // namespace vorn
