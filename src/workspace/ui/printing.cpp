/*
 * Prints a Scintilla editor's lines through a high-resolution, word-wrapping printer that keeps a
 * band two text lines high at the top and bottom of each page for the title with a rule under it
 * and the "page n of m" footer. PrintEditor calls CountPages first, which lays the same range out
 * into a throwaway PDF with the same resolution, layout, wrap and magnification to learn the
 * total, and then calls run to print for real. Both passes hide margins 1 and 2 (and margin 0
 * unless line numbers are wanted) while printing and restore the widths afterwards. LoadSettings
 * and SaveSettings keep the printer name, page size, orientation and margins in the settings
 * file's Print section.
 */
#include "workspace/ui/printing.h"

#include "core/privateprofile.h"

#include <Qsci/qsciscintilla.h>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QTemporaryDir>

namespace vorn {

namespace {
// Section of the settings file that holds all the keys LoadSettings reads and SaveSettings writes.
const QString kPrint = QStringLiteral("Print");
}

// Word wrap keeps long lines on the paper instead of cutting them at the right margin; CountPages
// copies this mode so both passes break lines alike.
TVornPrinter::TVornPrinter() : QsciPrinter(QPrinter::HighResolution) { setWrapMode(QsciScintilla::WrapWord); }

void TVornPrinter::LoadSettings(const QString &settingsFile)
{
    const PrivateProfile s(settingsFile);
    PrintLineNumbers = s.ReadBool(kPrint, QStringLiteral("LineNumbers"), false);
    const QString printer = s.ReadString(kPrint, QStringLiteral("Printer"));
    if (!printer.isEmpty())
        setPrinterName(printer);
    const QString size = s.ReadString(kPrint, QStringLiteral("PageSize"));
    if (!size.isEmpty()) {
        const int id = size.toInt();
        // Only an id inside QPageSize's enum range is applied; anything else leaves the printer's
        // current page size.
        if (id >= 0 && id < int(QPageSize::LastPageSize))
            setPageSize(QPageSize(QPageSize::PageSizeId(id)));
    }
    // Only the stored value 1 means landscape, so a missing key (read as 0) gives portrait.
    setPageOrientation(s.ReadInteger(kPrint, QStringLiteral("Landscape"), 0) == 1 ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
    // Margins are stored as "left,top,right,bottom" in millimetres, e.g. "10,15,10,15"; the
    // printer keeps its own margins unless all four parse and each lies in [0, 100).
    const QStringList margins = s.ReadString(kPrint, QStringLiteral("Margins")).split(u',');
    if (margins.size() == 4) {
        bool ok = true;
        qreal m[4];
        // The loop stops at the first value that does not parse, and ok stays false.
        for (int i = 0; i < 4 && ok; ++i)
            m[i] = margins[i].toDouble(&ok);
        if (ok && m[0] >= 0 && m[1] >= 0 && m[2] >= 0 && m[3] >= 0 && m[0] < 100 && m[1] < 100 && m[2] < 100 && m[3] < 100)
            setPageMargins(QMarginsF(m[0], m[1], m[2], m[3]), QPageLayout::Millimeter);
    }
}

void TVornPrinter::SaveSettings(const QString &settingsFile) const
{
    PrivateProfile s(settingsFile);
    s.WriteBool(kPrint, QStringLiteral("LineNumbers"), PrintLineNumbers);
    s.WriteString(kPrint, QStringLiteral("Printer"), printerName());
    // The size goes out as its numeric id, the form LoadSettings range-checks on the way back.
    s.WriteInteger(kPrint, QStringLiteral("PageSize"), int(pageLayout().pageSize().id()));
    s.WriteInteger(kPrint, QStringLiteral("Landscape"), pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
    const QMarginsF m = pageLayout().margins(QPageLayout::Millimeter);
    s.WriteString(kPrint, QStringLiteral("Margins"),
                  QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()));
    // The writes above reach the file only here.
    s.Save();
}

void TVornPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr)
{
    // QsciPrinter calls this once per page, so the highest pagenr seen is the number of pages
    // printed.
    m_lastPage = std::max(m_lastPage, pagenr);
    const QFontMetrics metrics(painter.font());
    // The band is taken from top and bottom whether drawing or not, and Counter takes the same
    // band, so page breaks match between counting and printing.
    const int band = metrics.height() * 2;
    if (drawing) {
        painter.save();
        painter.setPen(Qt::black);
        const QRect header(area.left(), area.top(), area.width(), metrics.height());
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, HeaderText(m_title));
        // The rule sits half a line below the header text, still inside the top band.
        painter.drawLine(area.left(), header.bottom() + metrics.height() / 2, area.right(),
                         header.bottom() + metrics.height() / 2);
        const QRect footer(area.left(), area.bottom() - metrics.height(), area.width(), metrics.height());
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, FooterText(pagenr, m_pages));
        painter.restore();
    }
    // Shrinks the text area so the code starts below the header band and ends above the footer
    // band.
    area.adjust(0, band, 0, -band);
}

int TVornPrinter::run(QsciScintilla *editor, int from, int to)
{
    // Colours on white paper; the line numbers only when wanted.
    const long colourMode = editor->SendScintilla(QsciScintilla::SCI_GETPRINTCOLOURMODE);
    // The widths are saved so the editor looks unchanged on screen once printing ends.
    const int numbersWidth = editor->marginWidth(0);
    const int otherMargins[] = {editor->marginWidth(1), editor->marginWidth(2)};
    editor->SendScintilla(QsciScintilla::SCI_SETPRINTCOLOURMODE, QsciScintilla::SC_PRINT_COLOURONWHITE);
    if (!PrintLineNumbers)
        editor->setMarginWidth(0, 0);
    editor->setMarginWidth(1, 0);
    editor->setMarginWidth(2, 0);
    // A zero result makes PrintEditor report that nothing was printed.
    const int result = printRange(editor, from, to);
    editor->SendScintilla(QsciScintilla::SCI_SETPRINTCOLOURMODE, colourMode);
    editor->setMarginWidth(0, numbersWidth);
    editor->setMarginWidth(1, otherMargins[0]);
    editor->setMarginWidth(2, otherMargins[1]);
    return result;
}

int TVornPrinter::CountPages(QsciScintilla *editor, int from, int to)
{
    // A dry run to a PDF with the same page layout, counting the pages.
    struct Counter : QsciPrinter
    {
        // Counter repeats formatPage's band arithmetic but draws nothing, so it only records the
        // highest page number.
        Counter() : QsciPrinter(QPrinter::HighResolution) {}
        int pages = 0;
        void formatPage(QPainter &painter, bool, QRect &area, int pagenr) override
        {
            pages = std::max(pages, pagenr);
            const int band = QFontMetrics(painter.font()).height() * 2;
            area.adjust(0, band, 0, -band);
        }
    } counter;
    QTemporaryDir folder;
    // Without a temporary folder no count can be made and 0 is returned; the PDF goes away with
    // the folder when it leaves scope.
    if (!folder.isValid())
        return 0;
    counter.setOutputFormat(QPrinter::PdfFormat);
    counter.setOutputFileName(folder.filePath(QStringLiteral("count.pdf")));
    // Resolution, layout, wrap mode and magnification all change where pages break, so each is
    // copied from this printer.
    counter.setResolution(resolution());
    counter.setPageLayout(pageLayout());
    counter.setWrapMode(wrapMode());
    counter.setMagnification(magnification());
    const bool numbers = PrintLineNumbers;
    const long colourMode = editor->SendScintilla(QsciScintilla::SCI_GETPRINTCOLOURMODE);
    // All three widths are saved and restored in the loop below, after the dry run.
    const int widths[] = {editor->marginWidth(0), editor->marginWidth(1), editor->marginWidth(2)};
    if (!numbers)
        editor->setMarginWidth(0, 0);
    editor->setMarginWidth(1, 0);
    editor->setMarginWidth(2, 0);
    counter.printRange(editor, from, to);
    editor->SendScintilla(QsciScintilla::SCI_SETPRINTCOLOURMODE, colourMode);
    for (int i = 0; i < 3; ++i)
        editor->setMarginWidth(i, widths[i]);
    return counter.pages;
}

int TVornPrinter::PrintEditor(QsciScintilla *editor, const QString &title, int from, int to)
{
    m_title = title;
    setDocName(title);
    // Counted before printing so every footer can show the total.
    m_pages = CountPages(editor, from, to);
    // Reset because formatPage only ever raises m_lastPage.
    m_lastPage = 0;
    if (!run(editor, from, to))
        return 0;
    return m_lastPage;
}

} // namespace vorn
