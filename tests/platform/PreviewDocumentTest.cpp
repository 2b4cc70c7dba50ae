// PreviewDocument: header and footer parts, lines and page breaks, painting on a PDF.

#include "platform/PreviewDocument.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace tlm {
namespace {

TEST(PreviewDocumentTest, HeaderAndFooterParts)
{
    struct Case {
        const char* text;
        int page;
        const char* left;
        const char* centre;
        const char* right;
    } cases[] = {
        {"MMC 724", 1, "MMC 724", "", ""},
        // The right part is set against the right edge: blanks in front of it are dropped,
        // its trailing blank stays.
        {"MMC 724|| Tenant1", 1, "MMC 724", "", "Tenant1"},
        {"05-Mar-24|| Page %d ", 12, "05-Mar-24", "", "Page 12 "},
        {"05-Mar-24|| Page %d ", 3, "05-Mar-24", "", "Page 3 "},
        {"x||   ", 1, "x", "", ""},
        // Left and centre parts keep their blanks.
        {" a | b |c", 1, " a ", " b ", "c"},
        {"a|b|c|d", 1, "a", "b", "c|d"},
        {"a|b| c| d", 1, "a", "b", "c| d"},
        {"a|b", 1, "a", "b", ""},
        {"%d|%d|%d", 7, "7", "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PreviewDocument::Parts parts = PreviewDocument::SplitParts(QString::fromLatin1(c.text), c.page);
        EXPECT_EQ(parts.left, QString::fromLatin1(c.left));
        EXPECT_EQ(parts.centre, QString::fromLatin1(c.centre));
        EXPECT_EQ(parts.right, QString::fromLatin1(c.right));
    }
}

// The rightmost column of the image with any ink in it, -1 when blank.
int RightmostInk(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != Qt::white)
                return x;
    return -1;
}

TEST(PreviewDocumentTest, TrailingBlankOfTheRightPartKeepsItOffTheEdge)
{
    PreviewDocument doc;
    const auto paint = [&](const QString& right) {
        QImage image(600, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(doc.BodyFont());
        PreviewDocument::DrawParts(painter, {QString(), QString(), right}, QRectF(0, 0, 600, 40));
        painter.end();
        return RightmostInk(image);
    };
    const int flush = paint(QStringLiteral("Page 3"));
    const int blankAfter = paint(QStringLiteral("Page 3 "));
    ASSERT_GE(flush, 0);
    const double blank = QFontMetricsF(doc.BodyFont()).horizontalAdvance(QLatin1Char(' '));
    EXPECT_NEAR(flush - blankAfter, blank, 2.0);
}

TEST(PreviewDocumentTest, LinesPagesAndBreaks)
{
    PreviewDocument doc;
    EXPECT_EQ(doc.Paginate(10).size(), 1);  // empty: one page with header and footer
    doc.StartDoc();
    for (int i = 1; i <= 5; ++i)
        doc.AddText(QStringLiteral("line %1").arg(i));
    doc.AddText(QStringLiteral("a\r\nb"));
    doc.NewPage();
    doc.AddText(QStringLiteral("c"));
    doc.EndDoc();
    EXPECT_EQ(doc.Lines().size(), 8);
    const QVector<QStringList> pages = doc.Paginate(3);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_EQ(pages[1], (QStringList{"line 4", "line 5", "a"}));
    EXPECT_EQ(pages[2], (QStringList{"b"}));
    EXPECT_EQ(pages[3], (QStringList{"c"}));

    // A new document starts empty; a break at the end opens no page.
    doc.StartDoc();
    doc.AddText(QStringLiteral("only"));
    doc.NewPage();
    EXPECT_EQ(doc.Paginate(3).size(), 1);
    EXPECT_EQ(doc.Lines(), QStringList{"only"});
}

TEST(PreviewDocumentTest, LineWiderThanThePageGoesOnOverTheNextLines)
{
    struct Case {
        const char* line;
        int width;
        QStringList pieces;
    } cases[] = {
        {"abc def", 7, {"abc def"}},                      // exactly the width: whole
        {"abc def", 0, {"abc def"}},                      // no width: whole
        {"", 5, {""}},
        {"abc def", 5, {"abc", "def"}},                   // at the last blank that fits
        {"abc de fgh", 6, {"abc de", "fgh"}},             // blank just past the width
        {"ab    cdef", 5, {"ab", "cdef"}},                // a run of blanks ends the piece
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},        // one long word: cut at the width
        {"   abcdefg", 5, {"   ab", "cdefg"}},            // leading blanks only: cut at the width
        {"abc       ", 5, {"abc"}},                       // blanks past the width print nothing
        {"Tenant 1:201 Tenant 2:301", 12, {"Tenant 1:201", "Tenant 2:301"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(PreviewDocument::WrapLine(QString::fromLatin1(c.line), c.width), c.pieces);
    }

    // Wrapped lines take their place on the page: two lines of two pieces fill a page of 3
    // and one more line.
    PreviewDocument doc;
    doc.StartDoc();
    doc.AddText(QStringLiteral("abc def"));
    doc.AddText(QStringLiteral("ghi jkl"));
    doc.EndDoc();
    const QVector<QStringList> pages = doc.Paginate(3, 5);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], (QStringList{"abc", "def", "ghi"}));
    EXPECT_EQ(pages[1], (QStringList{"jkl"}));
    EXPECT_EQ(doc.Lines(), (QStringList{"abc def", "ghi jkl"}));  // the body itself is kept
}

TEST(PreviewDocumentTest, HeaderAndFooterAreSetLargerThanTheBody)
{
    PreviewDocument doc;
    EXPECT_DOUBLE_EQ(doc.BodyFont().pointSizeF(), 9.75);
    EXPECT_DOUBLE_EQ(doc.HeaderFont().pointSizeF(), 12.0);
    EXPECT_TRUE(QFontInfo(doc.BodyFont()).fixedPitch());
    EXPECT_TRUE(QFontInfo(doc.HeaderFont()).fixedPitch());
    // The columns are lined up with blanks: "i" takes the width of "W". (CI installs a
    // desktop's monospaced fonts beside DejaVu, some of which don't call themselves so.)
    for (const QFont& font : {doc.BodyFont(), doc.HeaderFont()}) {
        const QFontMetricsF metrics(font);
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')))
            << qPrintable(QFontInfo(font).family());
    }

    // The header and footer lines are taken off the page at their own height.
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("probe.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const double body = QFontMetricsF(doc.BodyFont(), &pdf).lineSpacing();
    const double header = QFontMetricsF(doc.HeaderFont(), &pdf).lineSpacing();
    EXPECT_EQ(doc.LinesPerPage(pdf), int((pdf.height() - 2 * header - 2 * body) / body));
}

TEST(PreviewDocumentTest, RendersEveryPageIntoAPdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preview.pdf"));
    PreviewDocument doc;
    doc.SetHeader(QStringLiteral("MMC 724|| Tenant1"));
    doc.SetFooter(QStringLiteral("05-Mar-24|| Page %d "));
    doc.StartDoc();
    QPdfWriter probe(dir.filePath(QStringLiteral("probe.pdf")));
    probe.setPageSize(QPageSize(QPageSize::A4));
    probe.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const int perPage = doc.LinesPerPage(probe);
    EXPECT_GT(perPage, 20);
    for (int i = 0; i < perPage + 1; ++i)
        doc.AddText(QStringLiteral("( %1) Tenant1 : 201").arg(i));
    doc.EndDoc();
    EXPECT_EQ(doc.PageCount(probe), 2);
    ASSERT_TRUE(doc.ExportPdf(path));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 2"));

    EXPECT_FALSE(doc.ExportPdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
}

}  // namespace
}  // namespace tlm
