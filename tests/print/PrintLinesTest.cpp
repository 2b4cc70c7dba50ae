// The line pieces the print-file writers build their lines with, against the whole-string
// forms they stand for (FillTo, AlignRight, StationTag), and PrintLine's bytes against
// PrintFileWriteLine's.

#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace tlm::test {
namespace {

struct PieceCase {
    const char* line;  // what the line holds before
    const char* text;
    int width;
};

// Lines empty and not, texts empty, shorter than, as wide as and wider than their field, one
// not ASCII.
const PieceCase kPieceCases[] = {
    {"", "", 4},      {"", "ab", 4},          {"(", "abcd", 4},    {"x ", "abcdef", 4},
    {"", "12345", 0}, {"lead ", "\xc3\xa9t\xc3\xa9", 6}, {"seven  ", "7", 20}, {"", "", 0},
};

TEST(PrintLinesTest, PiecesAppendWhatTheWholeStringFormsGive)
{
    for (const PieceCase& c : kPieceCases) {
        const QString before = QString::fromUtf8(c.line);
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(qPrintable(QStringLiteral("'%1' + '%2' in %3").arg(before, text).arg(c.width)));

        QString filled = before;
        AppendFilled(filled, text, c.width);
        EXPECT_EQ(filled, before + FillTo(text, c.width));

        QString right = before;
        AppendRight(right, text, c.width);
        EXPECT_EQ(right, before + AlignRight(text, c.width));

        QString tagged = before;
        AppendStationTag(tagged, text);
        EXPECT_EQ(tagged, before + QStringLiteral("(") + AlignRight(text, 4) + QStringLiteral(")"));
        EXPECT_EQ(StationTag(text), QStringLiteral("(") + AlignRight(text, 4) + QStringLiteral(")"));
    }
}

// A piece taken from the line itself, and a line whose characters another string shares: the
// line grows from what it held, the other string keeps what it held.
TEST(PrintLinesTest, PiecesOfTheLineItselfAndSharedLines)
{
    QString line = QStringLiteral("abcdef");
    AppendFilled(line, QStringView(line).left(3), 5);
    EXPECT_EQ(line, QStringLiteral("abcdefabc  "));

    line = QStringLiteral("abc");
    AppendRight(line, QStringView(line), 5);
    EXPECT_EQ(line, QStringLiteral("abc  abc"));

    line = QStringLiteral("12");
    AppendStationTag(line, line);
    EXPECT_EQ(line, QStringLiteral("12(  12)"));

    line = QStringLiteral("kept");
    const QString shared = line;
    AppendFilled(line, u"x", 3);
    AppendRight(line, u"y", 2);
    AppendStationTag(line, QStringLiteral("7"));
    EXPECT_EQ(line, QStringLiteral("keptx   y(   7)"));
    EXPECT_EQ(shared, QStringLiteral("kept"));
}

// PrintLine writes an ASCII line as its bytes and a line end, whatever its length; a line
// with a character beyond ASCII anywhere in it is written as PrintFileWriteLine writes it.
TEST(PrintLinesTest, LinesAreWrittenAsPrintFileWriteLineWritesThem)
{
    QStringList lines{QString(), QStringLiteral("a"), QString(15, QLatin1Char('x')), QString(16, QLatin1Char('y')),
                      QString(37, QLatin1Char('z')), QString(100, QLatin1Char(' ')) + QStringLiteral("end")};
    for (const int at : {0, 15, 16, 33}) {
        QString wide(40, QLatin1Char('w'));
        wide[at] = QChar(0x00E9);
        lines << wide;
    }
    lines << QString(20, QLatin1Char('a')) + QChar(0x0141);
    for (const QString& text : lines) {
        SCOPED_TRACE(text.size());
        QBuffer expected;
        ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
        gPrintFile = &expected;
        ASSERT_TRUE(PrintFileWriteLine(text));
        QBuffer written;
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        gPrintFile = &written;
        PrintLine(text);
        gPrintFile = nullptr;
        EXPECT_EQ(written.data(), expected.data());
    }
    // A line that can't be written stops the section.
    QBuffer closed;
    gPrintFile = &closed;
    gPrintFileFailed = false;
    EXPECT_THROW(PrintLine(QStringLiteral("x")), PrintStop);
    EXPECT_TRUE(gPrintFileFailed);
    gPrintFile = nullptr;
    gPrintFileFailed = false;
}

}  // namespace
}  // namespace tlm::test
