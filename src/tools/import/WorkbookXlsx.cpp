// The .xlsx reader: the workbook part names the worksheets, its relationships name their
// parts, the shared-string part holds the texts the cells point to. The small parts are
// read whole; a worksheet and the shared strings are parsed as they stream out of the zip
// (QXmlStreamReader on a device that inflates on demand), and only as far as the range
// asks; past the range's last row, a scanner of the bytes checks that the rest of the rows
// come in order. Elements are told by their local names, so the transitional and the strict
// namespaces read alike. Every token the parser takes from a streamed part is bounded
// (kMaxXmlTokenBytes), and so is every cell text (kMaxCellChars): what the parser holds
// stays small whatever the part holds.

#include "tools/import/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QVector>
#include <QXmlStreamReader>

#include <unzip.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tlm {

namespace {

// How often, in bytes of a streamed part, the progress is told.
constexpr qint64 kProgressStep = 256 * 1024;
// Most bytes a streamed part hands out at a time.
constexpr qint64 kReadBlock = 64 * 1024;

// The path of a relationship's target, from the folder of the part that holds it.
QString ResolveTarget(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

QString FolderOf(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString RelsPathOf(const QString& part)
{
    const QString folder = FolderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
           + name + QStringLiteral(".rels");
}

struct Relationship {
    QString type;
    QString target;
};

// Relationships of a .rels part by id.
QHash<QString, Relationship> ParseRelationships(const QByteArray& xml, const QString& folder)
{
    QHash<QString, Relationship> rels;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = reader.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(),
                         ResolveTarget(folder, a.value(QLatin1String("Target")).toString())});
        }
    }
    return rels;
}

bool IsRelType(const Relationship& rel, const char* kind)
{
    return rel.type.endsWith(QLatin1Char('/') + QLatin1String(kind));
}

// A whole number of digits only, at most `high`; nothing for anything else.
std::optional<qint64> Digits(QStringView text, qint64 high)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + (ch.unicode() - u'0');
    }
    if (value > high)
        return std::nullopt;
    return value;
}

// A cell reference of a sheet part ("AB12", letters in either case) within the limits.
bool ParseCellPosition(QStringView text, int maxRows, int maxCols, int* row, int* col)
{
    qsizetype at = 0;
    qint64 c = 0;
    while (at < text.size() && at < 4) {
        const char16_t ch = QChar(text[at]).toUpper().unicode();
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
        ++at;
    }
    if (at == 0 || at > 3 || c > maxCols)
        return false;
    const std::optional<qint64> r = Digits(text.sliced(at), maxRows);
    if (!r || *r < 1)
        return false;
    *row = int(*r);
    *col = int(c);
    return true;
}

// The rows of a sheet part read from its bytes as they stream by, without the XML parser:
// what the reader uses past the range's last row, where only the order of the rows counts.
// It steps over what can hold a '<' that starts no tag (comments, CDATA sections,
// processing instructions), takes each row element inside sheetData as the parser does
// (any depth, by local name), reads its r attribute with references resolved, and checks
// the numbers as the reader does. A document type declaration, which could declare
// entities that hold rows, makes the part damaged. A part in UTF-16 or UTF-32 is not for
// the scanner (Usable() false): the parser then reads it to the end.
class RowScanner {
public:
    enum class State { Scanning, Ended, Refused, Damaged };

    explicit RowScanner(int maxRows) : m_maxRows(maxRows) {}

    State Now() const { return m_state; }
    bool Usable() const { return m_usable; }
    // The row a Refused state names: RowNumber or RowOrder.
    Workbook::CellProblem What() const { return m_what; }
    const QString& Row() const { return m_rowText; }

    void Feed(std::string_view data)
    {
        if (m_state != State::Scanning || !m_usable || data.empty())
            return;
        if (m_fed == 0) {
            const auto first = quint8(data[0]);
            m_usable = first != 0x00 && first != 0xFE && first != 0xFF && (data.size() < 2 || data[1] != '\0');
            if (!m_usable)
                return;
        }
        m_fed += qint64(data.size());
        if (m_carry.empty()) {
            const size_t used = Scan(data);
            m_carry.assign(data.substr(used));
        } else {
            m_carry.append(data);
            const size_t used = Scan(m_carry);
            m_carry.erase(0, used);
        }
        // A tag or a name that runs on without end: no sheet holds one.
        if (m_carry.size() > size_t(Workbook::kMaxXmlTokenBytes))
            m_state = State::Damaged;
    }

private:
    static constexpr std::string_view kBlanks = " \t\r\n";

    // True when the '<' at `at` opens or closes an element of a one-letter name without a
    // prefix (<c .., <v>, </c>, <t>: most tags of a sheet), which is neither a row nor
    // sheetData: the scanner steps over it. False when the bytes don't tell yet.
    static bool PlainShortTag(const char* p, size_t n, size_t at)
    {
        if (at + 3 >= n)
            return false;
        const char first = p[at + 1];
        if (first == '/') {
            const char name = p[at + 2];
            return (name == 'c' || name == 'v' || name == 't') && p[at + 3] == '>';
        }
        if (first != 'c' && first != 'v' && first != 't')
            return false;
        const char after = p[at + 2];
        return after == ' ' || after == '>' || after == '/' || after == '\t' || after == '\r' || after == '\n';
    }

    // The next '<' from i on that may matter (any but a plain short tag), or npos. Sixteen
    // bytes at a time where the processor compares them at once.
    static size_t NextTag(std::string_view b, size_t i)
    {
        const char* p = b.data();
        const size_t n = b.size();
#if defined(__SSE2__)
        const __m128i open = _mm_set1_epi8('<');
        while (i + 16 <= n) {
            unsigned mask = unsigned(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), open)));
            while (mask != 0) {
                const size_t at = i + size_t(std::countr_zero(mask));
                if (!PlainShortTag(p, n, at))
                    return at;
                mask &= mask - 1;
            }
            i += 16;
        }
#endif
        for (; i < n; ++i) {
            if (p[i] == '<' && !PlainShortTag(p, n, i))
                return i;
        }
        return std::string_view::npos;
    }

    // Scans what it can of the bytes; returns how many it is done with (the rest is kept
    // for the next bytes: a tag not yet whole).
    size_t Scan(std::string_view b)
    {
        size_t i = 0;
        while (i < b.size() && m_state == State::Scanning) {
            if (!m_skipTo.empty()) {
                const size_t end = b.find(m_skipTo, i);
                if (end == std::string_view::npos)
                    return std::max(i, b.size() - std::min(b.size(), m_skipTo.size() - 1));
                i = end + m_skipTo.size();
                m_skipTo = {};
                continue;
            }
            i = NextTag(b, i);
            if (i == std::string_view::npos)
                return b.size();
            const std::string_view rest = b.substr(i);
            if (rest.size() < 2)
                return i;
            if (rest[1] == '!') {
                if (rest.size() < 9)
                    return i;
                if (rest.starts_with("<!--")) {
                    m_skipTo = "-->";
                    i += 4;
                } else if (rest.starts_with("<![CDATA[")) {
                    m_skipTo = "]]>";
                    i += 9;
                } else {
                    m_state = State::Damaged;
                }
            } else if (rest[1] == '?') {
                m_skipTo = "?>";
                i += 2;
            } else {
                const size_t used = Tag(rest);
                if (used == 0)
                    return i;
                i += used;
            }
        }
        return b.size();
    }

    // The tag at the start of the text: how many bytes it takes (at least its name), or 0
    // when it isn't whole yet.
    size_t Tag(std::string_view tag)
    {
        const bool closing = tag[1] == '/';
        const size_t start = closing ? 2 : 1;
        size_t nameEnd = start;
        size_t local = start;  // past the prefix
        for (; nameEnd < tag.size(); ++nameEnd) {
            const char ch = tag[nameEnd];
            if (ch == ' ' || ch == '>' || ch == '/' || ch == '\t' || ch == '\r' || ch == '\n')
                break;
            if (ch == ':')
                local = nameEnd + 1;
        }
        if (nameEnd == tag.size())
            return 0;
        const std::string_view name = tag.substr(local, nameEnd - local);
        const bool sheetData = name == "sheetData";
        if (closing) {
            if (sheetData && m_inSheetData)
                m_state = State::Ended;
            return nameEnd;
        }
        if (!sheetData && (name != "row" || !m_inSheetData))
            return nameEnd;
        // The end of the tag, past quoted values (which may hold a '>').
        char quote = 0;
        size_t end = nameEnd;
        for (; end < tag.size(); ++end) {
            if (quote) {
                if (tag[end] == quote)
                    quote = 0;
            } else if (tag[end] == '"' || tag[end] == '\'') {
                quote = tag[end];
            } else if (tag[end] == '>') {
                break;
            }
        }
        if (end == tag.size())
            return 0;
        const std::string_view attributes = tag.substr(nameEnd, end - nameEnd);
        if (sheetData) {
            if (attributes.ends_with('/'))
                m_state = State::Ended;  // <sheetData/>: no rows
            m_inSheetData = true;
        } else {
            RowTag(attributes);
        }
        return end + 1;
    }

    // A row element's attributes: the row it is, checked as the reader checks it.
    void RowTag(std::string_view attributes)
    {
        std::optional<QString> r;
        // Plain digits, as nearly every row has them, are read without a text.
        std::optional<qint64> plain;
        for (size_t at = 0;;) {
            at = attributes.find_first_not_of(" \t\r\n/", at);
            if (at == std::string_view::npos)
                break;
            const size_t equals = attributes.find('=', at);
            const size_t open = equals == std::string_view::npos
                                    ? equals
                                    : attributes.find_first_not_of(kBlanks, equals + 1);
            if (open == std::string_view::npos || (attributes[open] != '"' && attributes[open] != '\'')) {
                m_state = State::Damaged;
                return;
            }
            const size_t close = attributes.find(attributes[open], open + 1);
            if (close == std::string_view::npos) {
                // The quote the value opens was the tag's last (the '=' stood in a quoted
                // run): no attribute ends there.
                m_state = State::Damaged;
                return;
            }
            std::string_view name = attributes.substr(at, equals - at);
            name = name.substr(0, name.find_last_not_of(kBlanks) + 1);
            if (name == "r") {
                const std::string_view raw = attributes.substr(open + 1, close - open - 1);
                plain.reset();
                r.reset();
                if (!raw.empty() && raw.size() <= 18
                    && std::all_of(raw.begin(), raw.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
                    qint64 value = 0;
                    for (char ch : raw)
                        value = value * 10 + (ch - '0');
                    plain = value;
                }
                if (!plain || *plain < 1 || *plain > m_maxRows || *plain <= m_row) {
                    plain.reset();
                    r = AttributeText(raw);
                    if (!r) {
                        m_state = State::Damaged;
                        return;
                    }
                }
            }
            at = close + 1;
        }
        if (plain) {
            m_row = int(*plain);
            return;
        }
        int next = m_row + 1;
        if (r) {
            const std::optional<qint64> number = Digits(*r, m_maxRows);
            if (!number || *number < 1)
                return Refuse(Workbook::CellProblem::RowNumber, *r);
            if (*number <= m_row)
                return Refuse(Workbook::CellProblem::RowOrder, *r);
            next = int(*number);
        } else if (next > m_maxRows) {
            return Refuse(Workbook::CellProblem::RowNumber, QString::number(qint64(m_row) + 1));
        }
        m_row = next;
    }

    void Refuse(Workbook::CellProblem what, const QString& row)
    {
        m_state = State::Refused;
        m_what = what;
        m_rowText = row;
    }

    // An attribute's value with its references resolved; nothing for a reference that
    // isn't one.
    static std::optional<QString> AttributeText(std::string_view raw)
    {
        QString text;
        for (size_t at = 0; at < raw.size();) {
            const size_t amp = std::min(raw.find('&', at), raw.size());
            text += QString::fromUtf8(raw.data() + at, qsizetype(amp - at));
            if (amp == raw.size())
                break;
            const size_t semi = raw.find(';', amp);
            if (semi == std::string_view::npos)
                return std::nullopt;
            const std::string_view ref = raw.substr(amp + 1, semi - amp - 1);
            static const std::pair<std::string_view, char> named[] = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            const auto found = std::find_if(std::begin(named), std::end(named),
                                            [ref](const auto& n) { return n.first == ref; });
            if (found != std::end(named)) {
                text += QLatin1Char(found->second);
            } else if (ref.starts_with('#') && ref.size() > 1) {
                const bool hex = ref[1] == 'x';
                const QByteArray digits(ref.data() + (hex ? 2 : 1), qsizetype(ref.size() - (hex ? 2 : 1)));
                bool ok = false;
                const char32_t code = digits.toUInt(&ok, hex ? 16 : 10);
                if (!ok || digits.isEmpty() || !std::isxdigit(quint8(digits[0])) || code == 0 || code > 0x10FFFF)
                    return std::nullopt;
                text += QString::fromUcs4(&code, 1);
            } else {
                return std::nullopt;
            }
            at = semi + 1;
        }
        return text;
    }

    const int m_maxRows;
    State m_state = State::Scanning;
    bool m_usable = true;
    qint64 m_fed = 0;
    std::string m_carry;
    std::string_view m_skipTo;  // the end of a comment, CDATA section or instruction
    bool m_inSheetData = false;
    int m_row = 0;
    Workbook::CellProblem m_what = Workbook::CellProblem::None;
    QString m_rowText;
};

// One part of the zip as a device that inflates it as it is read, up to a bound in bytes.
// A parser on it tells each token it takes (TokenSeen()); once more than the token bound has
// been handed out since, the part reads as ended and TokenTooLong() tells why: a token
// longer than the bound and the little the parser had read ahead of it is refused, one
// shorter than the bound less one read block is not. The bytes
// handed out also go to the row scanner, when there is one.
class ZipPart final : public QIODevice {
public:
    ZipPart(unzFile zip, qint64 limit) : m_zip(zip), m_limit(limit) {}
    ~ZipPart() override { ClosePart(); }

    bool OpenPart(const QString& name)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        m_size = qint64(std::min<quint64>(info.uncompressed_size, quint64(std::numeric_limits<qint64>::max())));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        m_partOpen = true;
        return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Closes the part; false when the part was read to its end and its checksum is wrong.
    bool ClosePart()
    {
        bool ok = true;
        if (m_partOpen) {
            ok = unzCloseCurrentFile(m_zip) == UNZ_OK || !m_ended;
            m_partOpen = false;
        }
        if (isOpen())
            close();
        return ok;
    }

    bool isSequential() const override { return true; }
    // The size the zip gives the part.
    qint64 DeclaredSize() const { return m_size; }
    qint64 BytesRead() const { return m_read; }
    bool Damaged() const { return m_damaged; }
    bool BeyondLimit() const { return m_beyond; }
    // The bound of one token in bytes; 0 for none.
    void BoundTokens(qint64 bytes)
    {
        m_tokenLimit = bytes;
        m_sinceToken = 0;
    }
    void TokenSeen() { m_sinceToken = 0; }
    bool TokenTooLong() const { return m_tokenTooLong; }
    void ScanRows(RowScanner* scanner) { m_scanner = scanner; }

protected:
    // No more bytes (0) at the part's end, and from the moment it is found damaged or
    // beyond its bound: the parser then ends with an error, and the flags tell why.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_damaged || m_beyond || m_ended || m_tokenTooLong)
            return 0;
        if (m_tokenLimit > 0 && m_sinceToken > m_tokenLimit) {
            m_tokenTooLong = true;
            return 0;
        }
        // Under a token bound, no more than one byte past it: a longer token is found at
        // once, before the parser holds more of it.
        const qint64 most = m_tokenLimit > 0 ? std::min(kReadBlock, m_tokenLimit + 1 - m_sinceToken) : kReadBlock;
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min(maxSize, most)));
        if (n < 0) {
            m_damaged = true;
            return 0;
        }
        if (n == 0) {
            m_ended = true;
            return 0;
        }
        m_read += n;
        if (m_read > m_limit) {
            m_beyond = true;
            return 0;
        }
        m_sinceToken += n;
        if (m_scanner)
            m_scanner->Feed(std::string_view(data, size_t(n)));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile m_zip;
    qint64 m_limit;
    qint64 m_size = 0;
    qint64 m_read = 0;
    bool m_partOpen = false;
    bool m_ended = false;
    bool m_damaged = false;
    bool m_beyond = false;
    qint64 m_tokenLimit = 0;
    qint64 m_sinceToken = 0;
    bool m_tokenTooLong = false;
    RowScanner* m_scanner = nullptr;
};

// The XML parser on a streamed part, each token it takes told to the part.
class PartParser {
public:
    explicit PartParser(ZipPart& part) : reader(&part), m_part(part)
    {
        part.BoundTokens(Workbook::kMaxXmlTokenBytes);
    }

    QXmlStreamReader reader;

    void Next()
    {
        reader.readNext();
        m_part.TokenSeen();
    }

    // Skips the element the parser stands on, to its end.
    void Skip()
    {
        for (int depth = 1; depth > 0 && !reader.atEnd();) {
            Next();
            if (reader.isStartElement())
                ++depth;
            else if (reader.isEndElement())
                --depth;
        }
    }

    // Adds the text of the element the parser stands on (its children's texts too) to
    // *text, leaving the parser on its end; false, with the parser inside it, once *text
    // is longer than a cell holds.
    bool AddText(QString* text)
    {
        for (int depth = 1; depth > 0 && !reader.atEnd();) {
            Next();
            if (reader.isStartElement()) {
                ++depth;
            } else if (reader.isEndElement()) {
                --depth;
            } else if (reader.isCharacters() || reader.isEntityReference()) {
                if (text->size() + reader.text().size() > Workbook::kMaxCellChars)
                    return false;
                text->append(reader.text());
            }
        }
        return true;
    }

    // The text of a string item (<si> or <is>) the parser stands on: its <t> texts joined,
    // without the phonetic runs (<rPh>), into *text; leaves the parser on the item's end.
    // False once the text is longer than a cell holds.
    bool ReadStringItem(QString* text)
    {
        const QString itemName = reader.name().toString();
        int phonetic = 0;
        while (!reader.atEnd()) {
            Next();
            if (reader.isStartElement()) {
                if (reader.name() == QLatin1String("rPh"))
                    ++phonetic;
                else if (reader.name() == QLatin1String("t") && phonetic == 0 && !AddText(text))
                    return false;
            } else if (reader.isEndElement()) {
                if (reader.name() == QLatin1String("rPh"))
                    --phonetic;
                else if (reader.name() == itemName)
                    break;
            }
        }
        return true;
    }

private:
    ZipPart& m_part;
};

// A cell of the range that points to a shared text, and where it goes.
struct SharedCell {
    int row;      // in the range, from 0
    int col;
    qint64 index;
    QString name; // the cell's reference
};

class XlsxReader final : public Workbook::Reader {
public:
    ~XlsxReader() override
    {
        if (m_zip)
            unzClose(m_zip);
    }

    bool Open(const QString& path, Workbook::Status* status, QString* tooLargePart)
    {
        *status = Workbook::Status::NotWorkbook;
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        if (!m_zip)
            return false;
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        QByteArray xml;
        if (ReadSmallPart(QStringLiteral("_rels/.rels"), &xml) == PartRead::Ok) {
            for (const Relationship& rel : ParseRelationships(xml, QString())) {
                if (IsRelType(rel, "officeDocument"))
                    workbookPart = rel.target;
            }
        }
        const auto fail = [&](PartRead read, const QString& part) {
            if (read == PartRead::TooLarge) {
                *status = Workbook::Status::TooLarge;
                *tooLargePart = part;
            }
            return false;
        };
        if (const PartRead read = ReadSmallPart(workbookPart, &xml); read != PartRead::Ok)
            return fail(read, workbookPart);
        QByteArray relsXml;
        const QString relsPart = RelsPathOf(workbookPart);
        if (const PartRead read = ReadSmallPart(relsPart, &relsXml); read == PartRead::TooLarge)
            return fail(read, relsPart);
        const QHash<QString, Relationship> rels = ParseRelationships(relsXml, FolderOf(workbookPart));

        QXmlStreamReader reader(xml);
        bool sawWorkbook = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            const QXmlStreamAttributes a = reader.attributes();
            if (reader.name() == QLatin1String("workbook")) {
                sawWorkbook = true;
            } else if (reader.name() == QLatin1String("workbookPr")) {
                const auto flag = a.value(QLatin1String("date1904"));
                m_date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
            } else if (reader.name() == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute& attr : a) {
                    if (attr.name() == QLatin1String("id"))
                        id = attr.value().toString();
                }
                const auto rel = rels.constFind(id);
                if (rel == rels.constEnd() || !IsRelType(*rel, "worksheet"))
                    continue;
                m_names << a.value(QLatin1String("name")).toString();
                m_sheetParts << rel->target;
            }
        }
        if (reader.hasError() || !sawWorkbook)
            return false;
        for (const Relationship& rel : rels) {
            if (IsRelType(rel, "sharedStrings")) {
                m_stringsPart = rel.target;
                break;
            }
        }
        // Parts larger than the import reads are refused now, before any work on them.
        for (const QString& part : std::as_const(m_sheetParts)) {
            if (DeclaredSize(part) > Workbook::kMaxSheetPartBytes)
                return fail(PartRead::TooLarge, part);
        }
        if (!m_stringsPart.isEmpty() && DeclaredSize(m_stringsPart) > Workbook::kMaxStringsPartBytes)
            return fail(PartRead::TooLarge, m_stringsPart);
        *status = Workbook::Status::Ok;
        return true;
    }

    QStringList SheetNames() const override { return m_names; }
    int MaxRows() const override { return Workbook::kMaxXlsxRows; }
    int MaxCols() const override { return Workbook::kMaxXlsxCols; }

    RangeRead ReadRange(const WorkbookRange& range, QVector<QStringList>* cells,
                        const Workbook::Progress& progress) override
    {
        m_range = range;
        m_cells = cells;
        m_shared.clear();
        m_progress = progress;
        m_progressTotal = DeclaredSize(m_sheetParts[range.sheet]);
        m_progressBase = 0;
        m_nextProgress = 0;
        RangeRead read = ReadSheet(m_sheetParts[range.sheet]);
        if (read.status == Workbook::Status::Ok && !m_shared.isEmpty())
            read = ReadSharedTexts();
        m_cells = nullptr;
        m_progress = {};
        return read;
    }

private:
    enum class PartRead { Ok, Missing, Damaged, TooLarge };

    // The size the zip's directory gives a part; 0 when it has no such part.
    qint64 DeclaredSize(const QString& name)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return 0;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return 0;
        return qint64(std::min<quint64>(info.uncompressed_size, quint64(std::numeric_limits<qint64>::max())));
    }

    PartRead ReadSmallPart(const QString& name, QByteArray* data)
    {
        data->clear();
        ZipPart part(m_zip, Workbook::kMaxOtherPartBytes);
        if (!part.OpenPart(name))
            return PartRead::Missing;
        if (part.DeclaredSize() > Workbook::kMaxOtherPartBytes)
            return PartRead::TooLarge;
        *data = part.readAll();
        const bool closed = part.ClosePart();
        if (part.BeyondLimit()) {
            data->clear();
            return PartRead::TooLarge;
        }
        if (part.Damaged() || !closed) {
            data->clear();
            return PartRead::Damaged;
        }
        return PartRead::Ok;
    }

    // Tells the progress when the part has gone on far enough since the last time; false
    // when the read is to stop.
    bool TellProgress(const ZipPart& part)
    {
        if (!m_progress || part.BytesRead() < m_nextProgress)
            return true;
        m_nextProgress = part.BytesRead() + kProgressStep;
        const qint64 total = std::max(m_progressTotal, m_progressBase + part.BytesRead());
        return m_progress(m_progressBase + part.BytesRead(), total);
    }

    static RangeRead Refused(Workbook::CellProblem what, const QString& cell, qint64 index = -1)
    {
        RangeRead read;
        read.status = Workbook::Status::BadCell;
        read.problem.what = what;
        read.problem.cell = cell;
        read.problem.index = index;
        return read;
    }

    // What an ended stream of a part comes to: a part beyond its bound, or damaged.
    static RangeRead PartFailed(const ZipPart& part, const QString& name)
    {
        RangeRead read;
        if (part.BeyondLimit()) {
            read.status = Workbook::Status::TooLarge;
            read.tooLargePart = name;
        } else {
            read.status = Workbook::Status::NotWorkbook;
        }
        return read;
    }

    static RangeRead TooLarge(const QString& name)
    {
        RangeRead read;
        read.status = Workbook::Status::TooLarge;
        read.tooLargePart = name;
        return read;
    }

    static RangeRead Cancelled()
    {
        RangeRead read;
        read.status = Workbook::Status::Cancelled;
        return read;
    }

    RangeRead ReadSheet(const QString& name)
    {
        ZipPart part(m_zip, Workbook::kMaxSheetPartBytes);
        RowScanner scanner(MaxRows());
        part.ScanRows(&scanner);
        if (!part.OpenPart(name))
            return PartFailed(part, name);
        PartParser parser(part);
        QXmlStreamReader& reader = parser.reader;
        const int bottom = m_range.top + m_range.rows - 1;
        const int right = m_range.left + m_range.cols - 1;
        bool inSheetData = false;
        bool pastRange = false;
        int row = 0;          // the row of the last row element
        int col = 0;          // the column of the last cell element in it
        QString cell;         // the cell the parser is in, for a text too long
        int tokens = 0;
        while (!reader.atEnd()) {
            parser.Next();
            if ((++tokens & 1023) == 0 && !TellProgress(part))
                return Cancelled();
            if (reader.isEndElement() && reader.name() == QLatin1String("sheetData"))
                break;
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QLatin1String("sheetData")) {
                inSheetData = true;
                continue;
            }
            if (!inSheetData)
                continue;
            if (reader.name() == QLatin1String("row")) {
                const QXmlStreamAttributes a = reader.attributes();
                int next = row + 1;
                if (a.hasAttribute(QLatin1String("r"))) {
                    const QStringView r = a.value(QLatin1String("r"));
                    const std::optional<qint64> number = Digits(r, MaxRows());
                    if (!number || *number < 1)
                        return Refused(Workbook::CellProblem::RowNumber, r.toString());
                    if (*number <= row)
                        return Refused(Workbook::CellProblem::RowOrder, r.toString());
                    next = int(*number);
                } else if (next > MaxRows()) {
                    return Refused(Workbook::CellProblem::RowNumber, QString::number(qint64(row) + 1));
                }
                row = next;
                col = 0;
                if (row > bottom) {
                    // The rest of the rows are for their order only: the scanner reads them
                    // from the bytes, or the parser steps over them where it can't.
                    if (scanner.Usable()) {
                        pastRange = true;
                        break;
                    }
                    parser.Skip();
                }
                continue;
            }
            if (reader.name() != QLatin1String("c"))
                continue;
            const QXmlStreamAttributes a = reader.attributes();
            int cellCol = col + 1;
            if (row < m_range.top) {
                // A cell before the range: stepped over, named should its text be too long.
                int cellRow = 0;
                const QStringView r = a.value(QLatin1String("r"));
                if (r.isEmpty() || ParseCellPosition(r, MaxRows(), MaxCols(), &cellRow, &cellCol))
                    cell = Workbook::CellName(row, cellCol);
                else
                    cell = r.toString();
                col = cellCol;
                parser.Skip();
                if (!reader.hasError())
                    cell.clear();
                continue;
            }
            if (a.hasAttribute(QLatin1String("r"))) {
                const QStringView r = a.value(QLatin1String("r"));
                int cellRow = 0;
                if (!ParseCellPosition(r, MaxRows(), MaxCols(), &cellRow, &cellCol) || cellRow != row
                    || cellCol <= col)
                    return Refused(Workbook::CellProblem::CellPosition, r.toString());
            } else if (cellCol > MaxCols()) {
                return Refused(Workbook::CellProblem::CellPosition, Workbook::CellName(row, cellCol));
            }
            col = cellCol;
            cell = Workbook::CellName(row, col);
            if (col < m_range.left || col > right) {
                parser.Skip();
                if (!reader.hasError())
                    cell.clear();
                continue;
            }
            const QString type = a.value(QLatin1String("t")).toString();
            QString value;
            if (!ReadCellValue(parser, type, &value))
                return Refused(Workbook::CellProblem::TextLength, cell);
            if (reader.hasError())
                break;
            cell.clear();
            const int i = row - m_range.top;
            const int k = col - m_range.left;
            if (type == QLatin1String("s")) {
                const std::optional<qint64> index = Digits(QStringView(value).trimmed(), std::numeric_limits<qint32>::max());
                const QString name = Workbook::CellName(row, col);
                if (!index)
                    return Refused(Workbook::CellProblem::SharedText, name);
                m_shared.append({i, k, *index, name});
            } else {
                (*m_cells)[i][k] = TypedText(value, type);
            }
        }
        if (part.TokenTooLong()) {
            if (cell.isEmpty())
                return TooLarge(name);
            return Refused(Workbook::CellProblem::TextLength, cell);
        }
        if (reader.hasError() || part.Damaged() || part.BeyondLimit())
            return PartFailed(part, name);
        if (pastRange) {
            part.BoundTokens(0);
            QByteArray block(kReadBlock, Qt::Uninitialized);
            int blocks = 0;
            while (scanner.Now() == RowScanner::State::Scanning) {
                if ((++blocks & 15) == 0 && !TellProgress(part))
                    return Cancelled();
                if (part.read(block.data(), block.size()) <= 0)
                    break;
            }
            if (part.Damaged() || part.BeyondLimit())
                return PartFailed(part, name);
            if (scanner.Now() == RowScanner::State::Scanning)  // the part ended inside sheetData
                return PartFailed(part, name);
        }
        if (scanner.Now() == RowScanner::State::Refused)
            return Refused(scanner.What(), scanner.Row());
        if (scanner.Now() == RowScanner::State::Damaged || !part.ClosePart())
            return PartFailed(part, name);
        if (!TellProgress(part))
            return Cancelled();
        m_progressBase = part.BytesRead();
        return {};
    }

    // The texts of the shared strings the range's cells point to, each kept only when a
    // cell asks for it; the part is read up to the highest of them.
    RangeRead ReadSharedTexts()
    {
        qint64 highest = -1;
        QHash<qint64, QString> texts;
        for (const SharedCell& cell : std::as_const(m_shared)) {
            texts.insert(cell.index, QString());
            highest = std::max(highest, cell.index);
        }
        // The first cell, in reading order, that points to a text.
        const auto tooLong = [this](qint64 index) {
            for (const SharedCell& cell : std::as_const(m_shared)) {
                if (cell.index == index)
                    return Refused(Workbook::CellProblem::TextLength, cell.name, index);
            }
            return RangeRead{};
        };
        qint64 count = 0;
        if (!m_stringsPart.isEmpty()) {
            ZipPart part(m_zip, Workbook::kMaxStringsPartBytes);
            if (!part.OpenPart(m_stringsPart))
                return PartFailed(part, m_stringsPart);
            m_progressTotal = m_progressBase + part.DeclaredSize();
            m_nextProgress = 0;
            PartParser parser(part);
            QXmlStreamReader& reader = parser.reader;
            int tokens = 0;
            qint64 reading = -1;  // the wanted text the parser is in
            while (!reader.atEnd() && count <= highest) {
                parser.Next();
                if ((++tokens & 1023) == 0 && !TellProgress(part))
                    return Cancelled();
                if (!reader.isStartElement() || reader.name() != QLatin1String("si"))
                    continue;
                const auto wanted = texts.find(count);
                if (wanted != texts.end()) {
                    reading = count;
                    if (!parser.ReadStringItem(&*wanted))
                        return tooLong(count);
                    if (reader.hasError())
                        break;
                    reading = -1;
                } else {
                    parser.Skip();
                }
                ++count;
            }
            if (part.TokenTooLong())
                return reading >= 0 ? tooLong(reading) : TooLarge(m_stringsPart);
            if (reader.hasError() || part.Damaged() || part.BeyondLimit() || !part.ClosePart())
                return PartFailed(part, m_stringsPart);
        }
        // Cells in reading order: the first one that points past the end is named.
        for (const SharedCell& cell : std::as_const(m_shared)) {
            if (cell.index >= count)
                return Refused(Workbook::CellProblem::SharedText, cell.name, cell.index);
            (*m_cells)[cell.row][cell.col] = texts.value(cell.index);
        }
        return {};
    }

    // The text of the <v> (or the inline string) of the cell element the parser stands on
    // into *value; leaves the parser on the cell's end. False, with the parser inside the
    // cell, once the text is longer than a cell holds.
    static bool ReadCellValue(PartParser& parser, const QString& type, QString* value)
    {
        QXmlStreamReader& reader = parser.reader;
        QString text;
        QString inlineText;
        while (!reader.atEnd()) {
            parser.Next();
            if (reader.isStartElement()) {
                if (reader.name() == QLatin1String("v")) {
                    text.clear();
                    if (!parser.AddText(&text))
                        return false;
                } else if (reader.name() == QLatin1String("is")) {
                    inlineText.clear();
                    if (!parser.ReadStringItem(&inlineText))
                        return false;
                } else {
                    parser.Skip();  // the formula and anything else
                }
            } else if (reader.isEndElement() && reader.name() == QLatin1String("c")) {
                break;
            }
        }
        *value = type == QLatin1String("inlineStr") ? inlineText : text;
        return true;
    }

    // The text a cell of a type other than a shared string shows.
    QString TypedText(const QString& value, const QString& type) const
    {
        if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e"))
            return value;
        if (type == QLatin1String("b")) {
            if (value.trimmed().isEmpty())
                return {};
            return value.trimmed() == QLatin1String("0") || value.trimmed() == QLatin1String("false")
                       ? QStringLiteral("False")
                       : QStringLiteral("True");
        }
        if (type == QLatin1String("d")) {
            double serial = 0;
            return DateTextToSerial(value, m_date1904, &serial) ? Workbook::FormatNumber(serial) : value;
        }
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        return ok ? Workbook::FormatNumber(number) : value;
    }

    unzFile m_zip = nullptr;
    bool m_date1904 = false;
    QStringList m_names;
    QStringList m_sheetParts;
    QString m_stringsPart;

    // The read in progress.
    WorkbookRange m_range;
    QVector<QStringList>* m_cells = nullptr;
    QVector<SharedCell> m_shared;
    Workbook::Progress m_progress;
    qint64 m_progressTotal = 0;
    qint64 m_progressBase = 0;
    qint64 m_nextProgress = 0;
};

}  // namespace

std::unique_ptr<Workbook::Reader> OpenXlsxReader(const QString& path, Workbook::Status* status,
                                                 QString* tooLargePart)
{
    auto reader = std::make_unique<XlsxReader>();
    if (!reader->Open(path, status, tooLargePart))
        return nullptr;
    return reader;
}

}  // namespace tlm
