#include "platform/PreviewDocument.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

namespace tlm {

namespace {

// True when the font sets "i" as wide as "W": the pages line their columns up with
// blanks, so every character must take the same width. Measured, since fonts that are
// monospaced in use don't all say so of themselves.
bool SetsEveryCharacterAlike(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
}

QFont FamilyFont(const QString& family, double points)
{
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

// The family of the pages: DejaVu Sans Mono, which the program's packages install, then
// any family the font database marks fixed-pitch that sets its characters alike; the
// system's fixed font when none does.
QString PageFontFamily()
{
    static const QString family = [] {
        QStringList families{QStringLiteral("DejaVu Sans Mono")};
        for (const QString& name : QFontDatabase::families()) {
            if (QFontDatabase::isFixedPitch(name) && !families.contains(name))
                families << name;
        }
        for (const QString& name : families) {
            if (SetsEveryCharacterAlike(FamilyFont(name, 12)))
                return name;
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

QFont FixedFont(double points)
{
    return FamilyFont(PageFontFamily(), points);
}

double LineHeight(const QFont& font, QPaintDevice& device)
{
    return std::max(1.0, QFontMetricsF(font, &device).lineSpacing());
}

}  // namespace

PreviewDocument::PreviewDocument() : m_font(FixedFont(9.75)), m_headerFont(FixedFont(12)) {}

PreviewDocument::Parts PreviewDocument::SplitParts(const QString& text, int pageNumber)
{
    QString withPage = text;
    withPage.replace(QStringLiteral("%d"), QString::number(pageNumber));
    Parts parts;
    const qsizetype first = withPage.indexOf(QLatin1Char('|'));
    if (first < 0) {
        parts.left = withPage;
        return parts;
    }
    parts.left = withPage.left(first);
    const qsizetype second = withPage.indexOf(QLatin1Char('|'), first + 1);
    if (second < 0) {
        parts.centre = withPage.mid(first + 1);
        return parts;
    }
    parts.centre = withPage.mid(first + 1, second - first - 1);
    qsizetype right = second + 1;
    while (right < withPage.size() && withPage.at(right) == QLatin1Char(' '))
        ++right;
    parts.right = withPage.mid(right);
    return parts;
}

void PreviewDocument::DrawParts(QPainter& painter, const Parts& parts, const QRectF& line)
{
    constexpr int kFlags = Qt::AlignVCenter | Qt::TextIncludeTrailingSpaces;
    painter.drawText(line, Qt::AlignLeft | kFlags, parts.left);
    painter.drawText(line, Qt::AlignHCenter | kFlags, parts.centre);
    painter.drawText(line, Qt::AlignRight | kFlags, parts.right);
}

void PreviewDocument::StartDoc()
{
    m_sections = {QStringList{}};
    m_open = true;
}

void PreviewDocument::EndDoc()
{
    m_open = false;
}

void PreviewDocument::AddText(const QString& text)
{
    if (!m_open && m_sections.size() == 1 && m_sections.front().isEmpty())
        m_open = true;
    // Most texts are one line: kept as they are, without a pass of the expression.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        m_sections.back().append(text);
        return;
    }
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    m_sections.back() += text.split(breaks);
}

void PreviewDocument::NewPage()
{
    m_sections.push_back(QStringList{});
}

QStringList PreviewDocument::Lines() const
{
    QStringList all;
    for (const QStringList& section : m_sections)
        all += section;
    return all;
}

QStringList PreviewDocument::WrapLine(const QString& line, int charsPerLine)
{
    QString rest = line;
    if (charsPerLine <= 0 || rest.size() <= charsPerLine)
        return {rest};
    QStringList pieces;
    const auto chopBlanks = [](QString& text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
    };
    chopBlanks(rest);
    while (rest.size() > charsPerLine) {
        // The last blank that leaves a piece of at most the width; none: cut at the width.
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), charsPerLine);
        while (cut > 0 && rest.at(cut - 1) == QLatin1Char(' '))
            --cut;
        QString piece;
        if (cut > 0) {
            piece = rest.left(cut);
            qsizetype next = cut;
            while (next < rest.size() && rest.at(next) == QLatin1Char(' '))
                ++next;
            rest = rest.mid(next);
        } else {
            piece = rest.left(charsPerLine);
            rest = rest.mid(charsPerLine);
        }
        pieces << piece;
    }
    if (!rest.isEmpty() || pieces.isEmpty())
        pieces << rest;
    return pieces;
}

QVector<QStringList> PreviewDocument::Paginate(int linesPerPage, int charsPerLine) const
{
    linesPerPage = std::max(1, linesPerPage);
    QVector<QStringList> pages;
    for (const QStringList& section : m_sections) {
        if (section.isEmpty()) {
            pages.push_back({});
            continue;
        }
        QStringList lines;
        for (const QString& line : section)
            lines += WrapLine(line, charsPerLine);
        for (qsizetype at = 0; at < lines.size(); at += linesPerPage)
            pages.push_back(lines.mid(at, linesPerPage));
    }
    // A page break at the very end opens no page of its own.
    if (pages.size() > 1 && m_sections.back().isEmpty())
        pages.pop_back();
    return pages;
}

// A page, from the top: the header line, a blank body line, the body lines, a blank body
// line, the footer line.
int PreviewDocument::LinesPerPage(QPaintDevice& device) const
{
    const double body = LineHeight(m_font, device);
    const double frame = 2 * LineHeight(m_headerFont, device) + 2 * body;
    return std::max(1, int((device.height() - frame) / body));
}

int PreviewDocument::CharsPerLine(QPaintDevice& device) const
{
    const double advance = QFontMetricsF(m_font, &device).horizontalAdvance(QLatin1Char(' '));
    if (advance <= 0)
        return 1;
    // A hair of tolerance, so that a page of exactly n characters holds n.
    return std::max(1, int(device.width() / advance + 1e-6));
}

int PreviewDocument::PageCount(QPaintDevice& device) const
{
    return int(Paginate(LinesPerPage(device), CharsPerLine(device)).size());
}

bool PreviewDocument::Render(QPagedPaintDevice& device, int fromPage, int toPage, bool framed) const
{
    const QVector<QStringList> pages = Paginate(LinesPerPage(device), CharsPerLine(device));
    const int first = std::max(1, fromPage);
    const int last = toPage <= 0 ? int(pages.size()) : std::min(toPage, int(pages.size()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QFontMetricsF metrics(m_font, &device);
    const double lineHeight = LineHeight(m_font, device);
    const double headerHeight = LineHeight(m_headerFont, device);
    const double width = device.width();
    const double height = device.height();
    QPen pen = painter.pen();
    pen.setWidthF(std::max(1.0, lineHeight / 12));

    const auto drawParts = [&](const Parts& parts, double top) {
        painter.setFont(m_headerFont);
        DrawParts(painter, parts, QRectF(0, top, width, headerHeight));
        painter.setFont(m_font);
    };

    bool firstPainted = true;
    for (int page = first; page <= last; ++page) {
        if (!firstPainted && !device.newPage()) {
            painter.end();
            return false;
        }
        firstPainted = false;
        drawParts(SplitParts(m_header, page), 0);
        painter.setFont(m_font);
        double top = headerHeight + lineHeight;
        for (const QString& line : pages.at(page - 1)) {
            painter.drawText(QPointF(0, top + metrics.ascent()), line);
            top += lineHeight;
        }
        drawParts(SplitParts(m_footer, page), height - headerHeight);
        if (framed) {
            painter.save();
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Half a character outside the body at the sides, so that the frame never
            // touches the first or last character of a line.
            const double pad = metrics.horizontalAdvance(QLatin1Char(' ')) / 2;
            painter.drawRect(QRectF(-pad, headerHeight + lineHeight / 2, width + 2 * pad,
                                    height - 2 * headerHeight - lineHeight));
            painter.restore();
        }
    }
    return painter.end();
}

bool PreviewDocument::ExportPdf(const QString& path) const
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    return Render(writer);
}

void PreviewDocument::AttachTo(QPrintPreviewWidget* preview) const
{
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview,
                     [this](QPrinter* printer) { Render(*printer); });
}

}  // namespace tlm
