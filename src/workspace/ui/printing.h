#pragma once
// Printing a code editor: the program's one printer (its choice and page
// set-up kept between runs), a header with the file name, a footer with the
// page number, colours on white and, when wanted, the line numbers.

#include <Qsci/qsciprinter.h>
#include <QCoreApplication>
#include <QString>

class QsciScintilla;

namespace vorn {

class TVornPrinter : public QsciPrinter
{
public:
    TVornPrinter();

    static QString HeaderText(const QString &title) { return title; }
    static QString FooterText(int page, int pages)
    {
        return QCoreApplication::translate("TVornPrinter", "Página %1 de %2").arg(page).arg(pages);
    }

    bool PrintLineNumbers = false;
    // Page size, orientation, margins and printer name, in the settings file's [Print].
    void LoadSettings(const QString &settingsFile);
    void SaveSettings(const QString &settingsFile) const;

    // Prints lines `from` to `to` (0-based, -1 for the ends) of the editor
    // under `title`; the number of pages printed (counted first so the
    // footer can say "of m"), 0 when nothing could be printed.
    int PrintEditor(QsciScintilla *editor, const QString &title, int from = -1, int to = -1);
    // Pages the editor's lines take with the current set-up.
    int CountPages(QsciScintilla *editor, int from = -1, int to = -1);

    void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override;

private:
    int run(QsciScintilla *editor, int from, int to);
    QString m_title;
    int m_pages = 0;
    int m_lastPage = 0;
};

} // namespace vorn
