// PreviewDocument: header and footer parts, lines and page breaks, painting on a PDF.

#include "platform/PreviewDocument.h"

#include <gtest/gtest.h>

#include <QFile>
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
        {"MMC 724|| Tenant1", 1, "MMC 724", "", " Tenant1"},
        {"05-Mar-24|| Page %d ", 12, "05-Mar-24", "", " Page 12 "},
        {"a|b|c|d", 1, "a", "b", "c|d"},
        {"a|b", 1, "a", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PreviewDocument::Parts parts = PreviewDocument::SplitParts(QString::fromLatin1(c.text), c.page);
        EXPECT_EQ(parts.left, QString::fromLatin1(c.left));
        EXPECT_EQ(parts.centre, QString::fromLatin1(c.centre));
        EXPECT_EQ(parts.right, QString::fromLatin1(c.right));
    }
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
