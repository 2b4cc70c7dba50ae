#pragma once
// PreviewDocument: the paged text document behind the print preview. Formatters write it
// line by line (AddText), the way they wrote the old preview control's text property; a
// page header and footer of "left|centre|right" parts frame every page; the body is set
// in a fixed-pitch font, on which the blank-padded columns of the formatters rely.
//
// The document is plain data until it is painted: Render paints it with QPainter on any
// paged device (a QPrinter, a QPdfWriter, the printer a QPrintPreviewWidget hands out).
// A page is full when the body lines the device's page holds are used; NewPage ends a
// page early.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QRectF;
class QPrinter;
class QPrintPreviewWidget;

namespace tlm {

class PreviewDocument {
public:
    PreviewDocument();

    // The three parts of a header or footer text "left|centre|right"; missing parts are
    // "", a "|" beyond the second belongs to the right part. "%d" in a part becomes the
    // page number. The right part is set against the right edge, so blanks in front of it
    // are dropped ("date|| Page %d " gives "Page 3 "); its trailing blanks stay and keep
    // it off the edge.
    struct Parts {
        QString left;
        QString centre;
        QString right;
    };
    static Parts SplitParts(const QString& text, int pageNumber);
    // Paints the three parts in the line's rectangle: left-aligned, centred, right-aligned.
    // Blanks count as text, so a trailing blank of the right part keeps it off the edge.
    static void DrawParts(QPainter& painter, const Parts& parts, const QRectF& line);

    void SetHeader(const QString& text) { m_header = text; }
    QString Header() const { return m_header; }
    void SetFooter(const QString& text) { m_footer = text; }
    QString Footer() const { return m_footer; }

    // Starts a new document (the lines of the last one are dropped) and ends it. Lines
    // added while no document is open start one.
    void StartDoc();
    void EndDoc();
    bool IsDocOpen() const { return m_open; }

    // Appends one line of text to the body. A text holding line breaks (CR LF, LF or CR)
    // gives one line per part.
    void AddText(const QString& text);
    // Ends the current page; the next line starts a new one.
    void NewPage();

    // Every body line in order, page breaks left out.
    QStringList Lines() const;
    // The body split into pages of at most linesPerPage lines (at least 1). An empty
    // document still has one page (header and footer only). With charsPerLine above 0 a
    // line wider than that goes on over the next lines (WrapLine), as a paragraph does.
    QVector<QStringList> Paginate(int linesPerPage, int charsPerLine = 0) const;
    // One body line as it goes on the page, charsPerLine characters at most a line:
    // broken after the last blank that fits, or at the width when a word is longer.
    // Blanks past the width print nothing and are dropped; a line that fits is kept whole.
    static QStringList WrapLine(const QString& line, int charsPerLine);

    // Body font: Courier New 9.75 point; header and footer: Courier New 12 point; the
    // system's fixed-pitch font of those sizes when no Courier New is installed.
    QFont BodyFont() const { return m_font; }
    void SetBodyFont(const QFont& font) { m_font = font; }
    QFont HeaderFont() const { return m_headerFont; }

    // Body lines one page of the device holds (header, footer and a blank body line after
    // the header and before the footer taken off); at least 1.
    int LinesPerPage(QPaintDevice& device) const;
    // Body characters a line of the device's page holds; at least 1.
    int CharsPerLine(QPaintDevice& device) const;
    int PageCount(QPaintDevice& device) const;

    // Paints pages fromPage..toPage (from 1; 0 = from the first / to the last) on the
    // device, one device page each; framed draws a frame around the body, in the blank
    // lines below the header and above the footer and half a character out into the side
    // margins. False when the device could not be painted on.
    bool Render(QPagedPaintDevice& device, int fromPage = 0, int toPage = 0, bool framed = false) const;
    // Paints the whole document into a PDF file (A4). False when it could not be written.
    bool ExportPdf(const QString& path) const;
    // Lets a preview widget show the document: its paint requests render the document.
    void AttachTo(QPrintPreviewWidget* preview) const;

private:
    QString m_header;
    QString m_footer;
    bool m_open = false;
    // Pages ended by NewPage; the last one is the page being written.
    QVector<QStringList> m_sections{QStringList{}};
    QFont m_font;
    QFont m_headerFont;
};

}  // namespace tlm
