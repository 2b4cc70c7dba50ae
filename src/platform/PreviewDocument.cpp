#include "platform/PreviewDocument.h"

#include <QFontDatabase>
#include <QFontInfo>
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

QFont DefaultBodyFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(9.75);
    }
    return font;
}

// Lines a page keeps for the frame: header, a blank line, a blank line, footer.
constexpr int kFrameLines = 4;

}  // namespace

PreviewDocument::PreviewDocument() : m_font(DefaultBodyFont()) {}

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

QVector<QStringList> PreviewDocument::Paginate(int linesPerPage) const
{
    linesPerPage = std::max(1, linesPerPage);
    QVector<QStringList> pages;
    for (const QStringList& section : m_sections) {
        if (section.isEmpty()) {
            pages.push_back({});
            continue;
        }
        for (qsizetype at = 0; at < section.size(); at += linesPerPage)
            pages.push_back(section.mid(at, linesPerPage));
    }
    // A page break at the very end opens no page of its own.
    if (pages.size() > 1 && m_sections.back().isEmpty())
        pages.pop_back();
    return pages;
}

int PreviewDocument::LinesPerPage(QPaintDevice& device) const
{
    const QFontMetricsF metrics(m_font, &device);
    const double lineHeight = std::max(1.0, metrics.lineSpacing());
    const int lines = int(device.height() / lineHeight) - kFrameLines;
    return std::max(1, lines);
}

int PreviewDocument::PageCount(QPaintDevice& device) const
{
    return int(Paginate(LinesPerPage(device)).size());
}

bool PreviewDocument::Render(QPagedPaintDevice& device, int fromPage, int toPage, bool framed) const
{
    const QVector<QStringList> pages = Paginate(LinesPerPage(device));
    const int first = std::max(1, fromPage);
    const int last = toPage <= 0 ? int(pages.size()) : std::min(toPage, int(pages.size()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font, &device);
    const double lineHeight = std::max(1.0, metrics.lineSpacing());
    const double width = device.width();
    const double height = device.height();
    QPen pen = painter.pen();
    pen.setWidthF(std::max(1.0, lineHeight / 12));

    const auto drawParts = [&](const Parts& parts, double top) {
        DrawParts(painter, parts, QRectF(0, top, width, lineHeight));
    };

    bool firstPainted = true;
    for (int page = first; page <= last; ++page) {
        if (!firstPainted && !device.newPage()) {
            painter.end();
            return false;
        }
        firstPainted = false;
        drawParts(SplitParts(m_header, page), 0);
        double top = lineHeight * 2;
        for (const QString& line : pages.at(page - 1)) {
            painter.drawText(QPointF(0, top + metrics.ascent()), line);
            top += lineHeight;
        }
        drawParts(SplitParts(m_footer, page), height - lineHeight);
        if (framed) {
            painter.save();
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(0, lineHeight * 1.5, width, height - lineHeight * 3));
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
