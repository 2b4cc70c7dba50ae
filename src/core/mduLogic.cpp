#include "core/mduLogic.h"

#include "core/DialogSupport.h"
#include "core/LangTextIndex.h"
#include "core/PlanRows.h"
#include "core/frmDispMsg.h"
#include "platform/RowWrites.h"
#include "platform/Utf8Text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace tlm {

namespace {

constexpr std::int16_t kNoValue = 32767;

// Text of a field, trimmed; Null gives "".
QString TrimmedField(const Recordset& rs, int index)
{
    const QVariant value = rs.Value(index);
    if (!value.isValid() || value.isNull())
        return {};
    return TrimBlanks(value.toString());
}

// A field as a whole number; nothing for Null or a non-number.
std::optional<qint64> IntField(const Recordset& rs, const QString& name)
{
    const QVariant value = rs.Value(name);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (ok)
        return n;
    // A number held as text or as a real ("12.0").
    const double d = value.toString().trimmed().toDouble(&ok);
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
        return static_cast<qint64>(d);
    return std::nullopt;
}

std::optional<std::int16_t> Int16Field(const Recordset& rs, int index)
{
    const QVariant value = rs.Value(index);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    qint64 n = value.toLongLong(&ok);
    if (!ok) {
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 1.0e6)
            return std::nullopt;
        n = static_cast<qint64>(std::rint(d));
    }
    if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(n);
}


// Moves the recordset to the first row that matches and applies; false when there is none
// (an empty recordset is not searched at all).
bool FindApplicableRow(Recordset& rs, const Recordset::Predicate& match)
{
    if (!rs.IsOpen() || rs.RecordCount() == 0)
        return false;
    rs.MoveFirst();
    bool found = rs.FindFirst(match);
    while (found && !rs.NoMatch()) {
        if (CurrentRowApplies(rs))
            return true;
        found = rs.FindNext(match);
    }
    return false;
}

// The same for the rows whose key equals value (and that `also` accepts), found through the
// recordset's key index instead of a walk.
bool FindApplicableKeyedRow(Recordset& rs, Recordset::RowKey key, qint64 value,
                            const Recordset::Predicate& also = {})
{
    if (!rs.IsOpen() || rs.RecordCount() == 0)
        return false;
    rs.MoveFirst();
    bool found = rs.FindFirstKey(key, value);
    while (found && !rs.NoMatch()) {
        if ((!also || also(rs)) && CurrentRowApplies(rs))
            return true;
        found = rs.FindNextKey(key, value);
    }
    return false;
}

// The keys of the reference lookups.
std::optional<qint64> TextIdKey(const Recordset& rs)
{
    return IntField(rs, QStringLiteral("text_id"));
}

std::optional<qint64> LangIdKey(const Recordset& rs)
{
    return IntField(rs, QStringLiteral("lang_id"));
}

std::optional<qint64> FieldIndexKey(const Recordset& rs)
{
    return IntField(rs, QStringLiteral("mmc_field_index"));
}

bool FieldEquals(const Recordset& rs, const QString& name, qint64 wanted)
{
    const std::optional<qint64> value = IntField(rs, name);
    return value && *value == wanted;
}

// One version bound: decimal digits with blanks ignored, read up to the first other
// character; no digits gives 0.
int ReadVersionField(QStringView field)
{
    int value = 0;
    for (const QChar c : field) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// A Tag read as a decimal number rounded to a whole number (halves to even); nothing
// when it isn't a number of 16 bits.
std::optional<int> TagNumber(const QString& tag)
{
    bool ok = false;
    const double d = tag.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const double r = std::nearbyint(d);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<int>(r);
}

void SetCaption(QObject* control, const QString& caption)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(caption);
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(caption);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(caption);
    } else {
        // Any other captioned control: its "text" property, else its "title".
        const QMetaObject* meta = control->metaObject();
        for (const char* name : {"text", "title"}) {
            const int index = meta->indexOfProperty(name);
            if (index >= 0 && meta->property(index).isWritable()) {
                control->setProperty(name, caption);
                return;
            }
        }
    }
}

void LocalizeChildren(QObject* parent)
{
    for (QObject* child : parent->children()) {
        if (qobject_cast<QWidget*>(child) || qobject_cast<QAction*>(child)) {
            const QString tag = child->property("Tag").toString().trimmed();
            if (!tag.isEmpty()) {
                if (const std::optional<int> number = TagNumber(tag))
                    SetCaption(child, GetLangText(*number));
            }
        }
        LocalizeChildren(child);
    }
}

}  // namespace

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

namespace {

// Answers of the applicability rule for the mask texts met last. Reference rows repeat the
// same country, System and Version texts row after row, and a read shares one string among
// the rows that repeat it, so most checks meet strings already checked. A slot keeps the
// three values it answered for: their strings stay alive, so a string with the same data
// and length is the same text. An answer holds for the country, kind and version it was
// given under.
struct KnownMasks {
    QVariant texts[3];
    quint64 stamp = 0;
    bool applies = false;
};
constexpr std::size_t kKnownMaskSlots = 64;

const QString* TextIn(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData()) : nullptr;
}

bool SameString(const QVariant& kept, const QString& text)
{
    const QString* known = TextIn(kept);
    return known && known->constData() == text.constData() && known->size() == text.size();
}

}  // namespace

bool CurrentRowApplies(const Recordset& rs)
{
    // The values as the recordset holds them (no copies): read before the recordset moves.
    const QVariant* const values[3] = {&rs.ValueRef(rs.FieldIndex(QStringLiteral("country"))),
                                       &rs.ValueRef(rs.FieldIndex(QStringLiteral("System"))),
                                       &rs.ValueRef(rs.FieldIndex(QStringLiteral("Version")))};
    const auto applies = [&values] {
        return IsRowApplicable(TrimBlanks(values[0]->toString()), TrimBlanks(values[1]->toString()),
                               TrimBlanks(values[2]->toString()));
    };
    // A value holding a text is valid, and null only when made without one (what isNull
    // reads of it, without the call).
    const QString* texts[3] = {TextIn(*values[0]), TextIn(*values[1]), TextIn(*values[2])};
    if (!texts[0] || !texts[1] || !texts[2] || values[0]->data_ptr().is_null || values[1]->data_ptr().is_null
        || values[2]->data_ptr().is_null) {
        for (const QVariant* value : values) {
            if (!value->isValid() || value->isNull())
                return false;
        }
        return applies();
    }

    static std::array<KnownMasks, kKnownMaskSlots> known;
    const quint64 stamp = (quint64(1) << 40) | (quint64(gCountryId) << 24) | (quint64(gSystemKind) << 16)
                          | quint64(quint16(gDbVersion));
    const quint64 mixed = (quint64(quintptr(texts[0]->constData())) ^ (quint64(quintptr(texts[1]->constData())) * 31)
                           ^ (quint64(quintptr(texts[2]->constData())) * 131))
                          * 0x9E3779B97F4A7C15ULL;
    const std::size_t slotIndex = std::size_t(mixed >> 58) % kKnownMaskSlots;
    KnownMasks& slot = known[slotIndex];
    if (slot.stamp == stamp && SameString(slot.texts[0], *texts[0]) && SameString(slot.texts[1], *texts[1])
        && SameString(slot.texts[2], *texts[2]))
        return slot.applies;
    slot.applies = applies();
    slot.stamp = stamp;
    for (int i = 0; i < 3; ++i)
        slot.texts[i] = *values[i];
    return slot.applies;
}

std::optional<qint64> NumberAt(const Recordset& rs, int index)
{
    return NumberFromValue(rs.ValueRef(index));
}

std::optional<qint64> FirstColumnNumber(const Recordset& rs)
{
    return NumberAt(rs, 0);
}

std::optional<int> ItemIdOfCode(qint64 code, int offset)
{
    // Both within 32 bits, so the sum is within 64.
    if (code < std::numeric_limits<qint32>::min() || code > std::numeric_limits<qint32>::max())
        return std::nullopt;
    const qint64 id = code + qint64(offset);
    if (id < 0 || id > 32767)
        return std::nullopt;
    return int(id);
}

std::optional<int> ItemIdOfCode(const QVariant& stored, int offset)
{
    const std::optional<qint64> code = NumberFromValue(stored);
    return code ? ItemIdOfCode(*code, offset) : std::nullopt;
}

std::optional<qint64> NumberFromValue(const QVariant& value)
{
    constexpr qint64 kLow = std::numeric_limits<qint32>::min();
    constexpr qint64 kHigh = std::numeric_limits<qint32>::max();
    // A whole number as a table read gives it, known without the calls below.
    const QVariant::Private& held = value.data_ptr();
    if (held.type() == QMetaType::fromType<qlonglong>() && !held.is_null) {
        const qint64 number = *static_cast<const qlonglong*>(value.constData());
        return number >= kLow && number <= kHigh ? std::optional<qint64>(number) : std::nullopt;
    }
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const auto whole = [](double real) -> std::optional<qint64> {
        // A decimal number counts with its whole part; compared as a real, so a value
        // beyond any integer is never converted.
        if (!std::isfinite(real) || real < double(kLow) || real > double(kHigh))
            return std::nullopt;
        return static_cast<qint64>(real);
    };
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::LongLong: {
        // What every whole number read from a table is: no conversion needed.
        const qint64 number = *static_cast<const qlonglong*>(value.constData());
        return number >= kLow && number <= kHigh ? std::optional<qint64>(number) : std::nullopt;
    }
    case QMetaType::QByteArray:
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        return whole(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            return number >= kLow && number <= kHigh ? std::optional<qint64>(number) : std::nullopt;
        const double real = text.toDouble(&ok);
        return ok ? whole(real) : std::nullopt;
    }
    default: {
        const qint64 number = value.toLongLong(&ok);
        if (!ok) {
            const double real = value.toString().trimmed().toDouble(&ok);
            return ok ? whole(real) : std::nullopt;
        }
        return number >= kLow && number <= kHigh ? std::optional<qint64>(number) : std::nullopt;
    }
    }
}

std::optional<qint64> SqlWholeNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    if (value.typeId() != QMetaType::Double)
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e18)
        return std::nullopt;
    return static_cast<qint64>(d);
}

// ---- Applicability rule and reference lookups ------------------------------------------

bool IsRowApplicable(const QString& country, const QString& system, const QString& version)
{
    const qsizetype countryPos = gCountryId;  // character gCountryId + 1, from 0
    if (countryPos >= country.size() || country.at(countryPos) != QLatin1Char('1'))
        return false;
    const qsizetype systemPos = qsizetype(gSystemKind) - 1;  // character gSystemKind
    if (systemPos < 0 || systemPos >= system.size() || system.at(systemPos) != QLatin1Char('1'))
        return false;
    const QStringView v(version);
    const int lowest = ReadVersionField(v.left(5));
    const int highest = v.size() > 5 ? ReadVersionField(v.mid(5, 5)) : 0;
    return lowest <= gDbVersion && gDbVersion <= highest;
}

QString GetTextById(Recordset& rs, int textId)
{
    if (!FindApplicableKeyedRow(rs, TextIdKey, textId))
        return {};
    return TrimmedField(rs, 2);
}

std::int16_t GetValueById(Recordset& rs, int textId)
{
    if (!FindApplicableKeyedRow(rs, TextIdKey, textId))
        return kNoValue;
    return Int16Field(rs, 3).value_or(kNoValue);
}

std::int16_t GetIdByText(Recordset& rs, const QString& text)
{
    // Compared as the reference engine compared text: case aside, exactly. The text is
    // never put into SQL, so quotes in it are plain characters.
    const auto match = [&text](const Recordset& r) {
        const QVariant value = r.Value(QStringLiteral("text"));
        if (!value.isValid() || value.isNull())
            return false;
        return value.toString().compare(text, Qt::CaseInsensitive) == 0;
    };
    if (!FindApplicableRow(rs, match))
        return 0;
    return Int16Field(rs, 1).value_or(0);
}

QString GetDefaultText(Recordset& rs, int key1, int key2, int key3, bool useThirdKey)
{
    const auto others = [=](const Recordset& r) {
        return FieldEquals(r, QStringLiteral("mmc_field_other"), key2)
            && (!useThirdKey || FieldEquals(r, QStringLiteral("option"), key3));
    };
    if (!FindApplicableKeyedRow(rs, FieldIndexKey, key1, others))
        return {};
    return TrimmedField(rs, 3);
}

// ---- Language texts ----------------------------------------------------------------------

QString GetLangText(int textNumber)
{
    Recordset& rs = gLangRs;
    if (!rs.IsOpen() || rs.RecordCount() == 0)
        return {};
    const bool found = rs.FindFirstKey(LangIdKey, textNumber);
    if (!found || rs.NoMatch())
        return {};
    const int column = gUseLang + 1;
    if (column < 1 || column >= rs.FieldCount())
        return {};
    return TrimmedField(rs, column);
}

void IndexLangTexts(Recordset& texts)
{
    // The first search by a key builds the key's index.
    if (texts.IsOpen())
        (void)texts.FindFirstKey(LangIdKey, 0);
}

void SetLangTag(QObject* control, int textNumber)
{
    if (control)
        control->setProperty("Tag", QString::number(textNumber));
}

void LocalizeForm(QWidget* form)
{
    if (form)
        LocalizeChildren(form);
}

// ---- Message boxes -----------------------------------------------------------------------

int ShowMessageBox(QMessageBox::Icon icon, const QString& text, const QString& title,
                   QMessageBox::StandardButtons buttons, QWidget* parent,
                   QMessageBox::StandardButton defaultButton)
{
    // No message over the wait box: the wait has come to an end when there is something
    // to say.
    CloseWaitBoxForMessage();
    if (gMessageBoxHook)
        return gMessageBoxHook(MessageBoxRequest{icon, text, title, buttons, defaultButton});
    // The window and the widget that had the focus get it back as the box goes: the current
    // cell of a grid is shown again and the next key typed goes there, not nowhere (a window
    // manager may hand the activation elsewhere, or none may hand it back at all).
    const QPointer<QWidget> window = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(icon, title, text, buttons, parent);
    SetAnswerKeys(box, defaultButton);
    const int answer = box.exec();
    const QWidget* modal = QApplication::activeModalWidget();
    if (window && window->isVisible() && window->isEnabled() && (!modal || modal == window)) {
        window->activateWindow();
        if (focus && focus->isVisible() && focus->isEnabled() && focus->window() == window)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

int LangMessageBox(QMessageBox::Icon icon, int promptId, int titleId,
                   QMessageBox::StandardButtons buttons, QWidget* parent)
{
    return ShowMessageBox(icon, GetLangText(promptId), GetLangText(titleId), buttons, parent);
}

// ---- Value conversions ---------------------------------------------------------------------

std::int16_t RawToHeld(std::uint16_t raw)
{
    if (raw >= 0x8000)
        return static_cast<std::int16_t>(0x7FFF - int(raw));
    return static_cast<std::int16_t>(raw);
}

std::uint16_t HeldToRaw(std::int16_t held)
{
    if (held < 0)
        return static_cast<std::uint16_t>(0x7FFF - int(held));
    return static_cast<std::uint16_t>(held);
}

namespace {

int gStationNumberScopes = 0;
bool gStationNumbersAskedInScope = false;
DataMark gStationNumbersScopeMark;  // the file's mark as asked at the scope's first lookup
quint64 gStationNumberScopeSerial = 0;  // counts the outermost scopes begun

// Where a copy of table "724" was last found current within a scope: the scope and the
// connection's own changes then. While the connection has changed no row and rolled nothing
// back since, in the same scope, the copy is current without asking again.
struct PlanCheck {
    quint64 scope = 0;
    DataMark own;
};

bool StillAsChecked(const PlanCheck& check)
{
    return gStationNumberScopes > 0 && check.scope == gStationNumberScopeSerial
           && gCustomerDb.OwnDataMark() == check.own;
}

PlanCheck CheckedNow()
{
    return gStationNumberScopes > 0 ? PlanCheck{gStationNumberScopeSerial, gCustomerDb.OwnDataMark()} : PlanCheck{};
}

// Table "724" of gCustomerDb in memory, in table order: looked at again when it may have
// changed since it was read (another file or connection, a write to the table or a rollback
// through the connection, a commit of another connection or a change of the schema), as the
// numbering plan's port copy is. Within a StationNumberScope the file is asked about other
// connections' commits once; the connection's own writes and rollbacks are seen at every
// lookup without a read. After rows were written through the connection only those rows are
// read again (RowWritesSince); else every row is read, but a row whose values are the ones
// held keeps them as they are. `generation` counts the looks that changed any row.
struct PlanCopy {
    bool built = false;
    DataMark mark;
    quint64 planWrites = 0;  // rows of "724" written through the connection
    PlanCheck checked;
    quint64 generation = 0;
    QVector<PlanRow> rows;
    QVector<qint64> rowids;  // of the rows, in the same order
};

PlanCopy& KeptPlanCopy()
{
    static PlanCopy copy;
    return copy;
}

// The station numbers of the ports, made from the plan copy of one generation.
struct StationNumberIndex {
    bool built = false;
    quint64 generation = 0;
    // The numbers of the first row of each port (in table order), trimmed.
    QHash<qint64, std::pair<QString, QString>> numbers;
    // The port of the first row (in table order) holding each trimmed number, by tenant.
    QHash<QString, qint64> ports[2];
};

StationNumberIndex& StationNumbers()
{
    static StationNumberIndex index;
    return index;
}

// The mark of the open customer database, without the count of its own rows written (the
// writes of "724" are told by TableWrites): asked of the file once within a scope.
DataMark PlanFileMark()
{
    DataMark mark;
    if (gStationNumberScopes > 0 && gStationNumbersAskedInScope) {
        mark = gCustomerDb.OwnDataMark();
        mark.otherCommits = gStationNumbersScopeMark.otherCommits;
        mark.schema = gStationNumbersScopeMark.schema;
    } else {
        mark = gCustomerDb.CurrentDataMark();
        gStationNumbersAskedInScope = gStationNumberScopes > 0;
        gStationNumbersScopeMark = mark;
    }
    mark.ownChanges = 0;
    return mark;
}

const QString kPlanTable = QStringLiteral("724");

// True when a column of the row being read is the value held, of the same type: what
// detail::ColumnValue would make of it is equal to it. A text that is not plain ASCII counts as
// different (it is made anew).
bool SamePlanValue(sqlite3_stmt* row, int index, const QVariant& held)
{
    switch (sqlite3_column_type(row, index)) {
    case SQLITE_INTEGER:
        return held.typeId() == QMetaType::LongLong
               && *static_cast<const qlonglong*>(held.constData()) == sqlite3_column_int64(row, index);
    case SQLITE_FLOAT: {
        if (held.typeId() != QMetaType::Double)
            return false;
        const double stored = sqlite3_column_double(row, index);
        return std::memcmp(&stored, held.constData(), sizeof stored) == 0;
    }
    case SQLITE_TEXT: {
        if (held.typeId() != QMetaType::QString)
            return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
        const int bytes = sqlite3_column_bytes(row, index);
        const QString& string = *static_cast<const QString*>(held.constData());
        if (!text || bytes == 0)
            return string.isEmpty();
        return detail::SameAsciiText(string, text, bytes);
    }
    case SQLITE_BLOB: {
        if (held.typeId() != QMetaType::QByteArray)
            return false;
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(row, index));
        const int bytes = sqlite3_column_bytes(row, index);
        const QByteArray& array = *static_cast<const QByteArray*>(held.constData());
        return array.size() == bytes && (bytes == 0 || std::memcmp(array.constData(), blob, size_t(bytes)) == 0);
    }
    default:
        return !held.isValid();
    }
}

// Reads every row of table "724" over the rows held: a row whose four values are held
// already is kept, the others are made anew, the rows past the end dropped; their rowids go
// to `rowids`. *changed is set when any row was made anew or dropped. False, and the rows as
// they were, when the table can't be read.
bool ReadPlanRowsOver(QVector<PlanRow>& rows, QVector<qint64>& rowids, bool* changed)
{
    sqlite3* db = gCustomerDb.Handle();
    if (!db)
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT port_no, device, tenant1_no, tenant2_no, rowid FROM \"724\" ORDER BY rowid",
                           -1, &stmt, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    QVector<PlanRow> read = rows;
    QVector<qint64> readRowids;
    readRowids.reserve(rows.size());
    qsizetype count = 0;
    bool differs = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        readRowids.append(sqlite3_column_int64(stmt, 4));
        if (count < read.size()) {
            const PlanRow& held = std::as_const(read).at(count);
            if (SamePlanValue(stmt, 0, held.port) && SamePlanValue(stmt, 1, held.device)
                && SamePlanValue(stmt, 2, held.numbers[0]) && SamePlanValue(stmt, 3, held.numbers[1])) {
                ++count;
                continue;
            }
            read[count] = PlanRow{detail::ColumnValue(stmt, 0), detail::ColumnValue(stmt, 1),
                                  {detail::ColumnValue(stmt, 2), detail::ColumnValue(stmt, 3)}};
        } else {
            read.append(PlanRow{detail::ColumnValue(stmt, 0), detail::ColumnValue(stmt, 1),
                                {detail::ColumnValue(stmt, 2), detail::ColumnValue(stmt, 3)}});
        }
        differs = true;
        ++count;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return false;
    if (count < read.size()) {
        read.resize(count);
        differs = true;
    }
    if (differs)
        rows = std::move(read);
    rowids = std::move(readRowids);
    *changed = differs;
    return true;
}

// Brings the rows held up to date with the rows of table "724" written since they were read:
// each written row is read again by its rowid and put in its place, kept, added or dropped.
// *changed is set when any row held changed. False when they can't be brought up to date so
// (a row written that they did not hold, or too many rows, or a read failed): the caller
// then reads the table whole.
bool FollowPlanRows(PlanCopy& copy, const QVector<RowWrite>& writes, bool* changed)
{
    // The rowids as written.
    QVector<qint64> rowids = copy.rowids;
    QVector<qint64> written;
    if (!ApplyRowWrites(rowids, writes, &written))
        return false;
    std::sort(written.begin(), written.end());
    // The written rows as they are now (none: deleted).
    QVector<std::optional<PlanRow>> now(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        std::optional<PlanRow>& row = now[i];
        if (!gCustomerDb.ReadRows(
                QStringLiteral("SELECT port_no, device, tenant1_no, tenant2_no FROM \"724\" WHERE rowid = ?"),
                {written.at(i)}, [&row](const QueryRow& read) {
                    row = PlanRow{read.Value(0), read.Value(1), {read.Value(2), read.Value(3)}};
                }))
            return false;
    }
    // The rows held must come to the rowids as written.
    QVector<qint64> held = copy.rowids;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const auto at = std::lower_bound(held.begin(), held.end(), written.at(i));
        const bool found = at != held.end() && *at == written.at(i);
        if (found && !now.at(i))
            held.erase(at);
        else if (!found && now.at(i))
            held.insert(at, written.at(i));
    }
    if (held != rowids)
        return false;

    const auto same = [](const QVariant& a, const QVariant& b) {
        if (a.typeId() != b.typeId())
            return false;
        if (a.typeId() == QMetaType::Double)
            return std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
        return a == b;
    };
    bool differs = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const auto at = std::lower_bound(copy.rowids.begin(), copy.rowids.end(), written.at(i));
        const qsizetype index = at - copy.rowids.begin();
        const bool found = at != copy.rowids.end() && *at == written.at(i);
        if (found && now.at(i)) {
            const PlanRow& row = std::as_const(copy.rows).at(index);
            const PlanRow& read = *now.at(i);
            if (!same(row.port, read.port) || !same(row.device, read.device)
                || !same(row.numbers[0], read.numbers[0]) || !same(row.numbers[1], read.numbers[1])) {
                copy.rows[index] = read;
                differs = true;
            }
        } else if (found) {
            copy.rows.remove(index);
            copy.rowids.remove(index);
            differs = true;
        } else if (now.at(i)) {
            copy.rows.insert(index, *now.at(i));
            copy.rowids.insert(index, written.at(i));
            differs = true;
        }
    }
    *changed = differs;
    return true;
}

// The plan copy as table "724" of the open customer database holds it now.
const PlanCopy& CurrentPlanCopy()
{
    PlanCopy& copy = KeptPlanCopy();
    if (!gCustomerDb.IsOpen()) {
        if (copy.built || !copy.rows.isEmpty()) {
            copy = PlanCopy{false, {}, 0, {}, copy.generation + 1, {}, {}};
        }
        return copy;
    }
    if (copy.built && StillAsChecked(copy.checked))
        return copy;
    // The connection's writes to other tables leave the copy as it is.
    const DataMark mark = PlanFileMark();
    const quint64 planWrites = gCustomerDb.TableWrites(kPlanTable);
    copy.checked = CheckedNow();
    if (copy.built && mark == copy.mark && planWrites == copy.planWrites)
        return copy;
    bool changed = false;
    // Only rows written through the connection since: those are read again.
    QVector<RowWrite> writes;
    const bool followed = copy.built && mark == copy.mark
                          && RowWritesSince(gCustomerDb, kPlanTable, copy.planWrites, &writes)
                          && FollowPlanRows(copy, writes, &changed);
    if (!followed) {
        KeepRowWrites(gCustomerDb, kPlanTable);
        if (ReadPlanRowsOver(copy.rows, copy.rowids, &changed)) {
            copy.built = true;
        } else {
            copy.built = false;
            changed = !copy.rows.isEmpty();
            copy.rows.clear();
            copy.rowids.clear();
        }
    }
    if (changed)
        ++copy.generation;
    copy.mark = mark;
    copy.planWrites = planWrites;
    return copy;
}

// The index as table "724" of the open customer database holds it now: made again from the
// plan copy only when the copy's rows changed.
const StationNumberIndex& CurrentStationNumbers()
{
    const PlanCopy& copy = CurrentPlanCopy();
    StationNumberIndex& index = StationNumbers();
    if (index.built == copy.built && index.generation == copy.generation)
        return index;
    index.numbers.clear();
    index.ports[0].clear();
    index.ports[1].clear();
    const auto trimmed = [](const QVariant& value) {
        return !value.isValid() || value.isNull() ? QString() : TrimBlanks(value.toString());
    };
    for (const PlanRow& row : copy.rows) {
        const std::optional<qint64> port = row.port.typeId() == QMetaType::LongLong
                                               ? std::optional<qint64>(row.port.toLongLong())
                                               : SqlWholeNumber(row.port);
        if (!port)
            continue;
        const QString tenant1 = trimmed(row.numbers[0]);
        const QString tenant2 = trimmed(row.numbers[1]);
        if (!tenant1.isEmpty() && !index.ports[0].contains(tenant1))
            index.ports[0].insert(tenant1, *port);
        if (!tenant2.isEmpty() && !index.ports[1].contains(tenant2))
            index.ports[1].insert(tenant2, *port);
        if (!index.numbers.contains(*port))
            index.numbers.insert(*port, {tenant1, tenant2});
    }
    index.built = copy.built;
    index.generation = copy.generation;
    return index;
}

}  // namespace

const QVector<PlanRow>& StationPlanRows()
{
    return CurrentPlanCopy().rows;
}

QString PlanRowText(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QVector<const PlanRow*> StationPlanRowsOfDevice(const QVector<PlanRow>& rows, int device, int tenantIndex)
{
    QVector<const PlanRow*> found;
    if (tenantIndex != 0 && tenantIndex != 1)
        return found;
    // A stored whole or real number of the device's value matches (a text never does).
    const auto holdsDevice = [device](const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            return value.toLongLong() == device;
        case QMetaType::Double:
            return value.toDouble() == device;
        default:
            return false;
        }
    };
    for (const PlanRow& row : rows) {
        const QVariant& number = row.numbers[tenantIndex];
        if (holdsDevice(row.device) && number.isValid() && !TrimBlanks(PlanRowText(number)).isEmpty())
            found.append(&row);
    }
    return found;
}

StationNumberScope::StationNumberScope()
{
    if (gStationNumberScopes++ == 0) {
        gStationNumbersAskedInScope = false;
        ++gStationNumberScopeSerial;
    }
}

StationNumberScope::~StationNumberScope()
{
    --gStationNumberScopes;
}

QString GetStationNumber(std::uint8_t which, std::int16_t port)
{
    if (!gCustomerDb.IsOpen())
        return {};
    const StationNumberIndex& index = CurrentStationNumbers();
    const auto found = index.numbers.constFind(port);
    if (found == index.numbers.cend())
        return {};
    const QString& tenant1 = found->first;
    const QString& tenant2 = found->second;
    switch (which) {
    case 0:
        return tenant1;
    case 1:
        return tenant2;
    case 2:
        return tenant1.isEmpty() ? tenant2 : tenant1;
    default:
        return {};
    }
}

std::optional<qint64> StationPortOfNumber(std::uint8_t which, const QString& number)
{
    if (which > 1 || !gCustomerDb.IsOpen())
        return std::nullopt;
    const QString key = TrimBlanks(number);
    if (key.isEmpty())
        return std::nullopt;
    const StationNumberIndex& index = CurrentStationNumbers();
    const auto found = index.ports[which].constFind(key);
    if (found == index.ports[which].cend())
        return std::nullopt;
    return *found;
}

QString PackedDigitsToText(std::int16_t held)
{
    const std::uint16_t raw = HeldToRaw(held);
    QString text;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int nibble = (raw >> shift) & 0xF;
        if (nibble <= 9)
            text.append(QChar(u'0' + nibble));
    }
    return text;
}

std::int16_t TextToPackedDigits(const QString& digits)
{
    const qsizetype length = digits.size();
    if (length < 1 || length > 4)
        return 0;
    std::uint32_t raw = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        std::uint32_t nibble = 0xF;
        if (i < length) {
            const QChar c = digits.at(i);
            nibble = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - u'0' : 0;
        }
        raw = (raw << 4) | nibble;
    }
    return RawToHeld(static_cast<std::uint16_t>(raw));
}

QString FormatVersion(std::int16_t code)
{
    const int value = code;
    const int magnitude = value < 0 ? -value : value;
    return QStringLiteral("V%1%2.%3")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

int CardFamilyOfSystemKind(int systemKind)
{
    if ((systemKind >= 1 && systemKind <= 8) || (systemKind >= 30 && systemKind <= 37))
        return 1;
    if (systemKind >= 9 && systemKind <= 16)
        return 2;
    if (systemKind == 17 || systemKind == 18)
        return 3;
    if (systemKind == 19 || systemKind == 20)
        return 4;
    if (systemKind == 21)
        return 5;
    return 0;
}

int PortBitBytesPerMap(int mmc, int systemKind)
{
    enum { PerMap304And433, Mmc3141, Other };
    struct Row {
        int firstKind;
        int lastKind;
        int counts[3];
    };
    static constexpr Row kCounts[] = {
        {1, 4, {25, 0, 33}},   {5, 8, {75, 0, 108}},    {9, 16, {15, 0, 20}},
        {17, 18, {2, 0, 2}},   {19, 21, {5, 0, 5}},     {30, 33, {24, 81, 33}},
        {34, 37, {74, 186, 108}},
    };
    const int column = (mmc == 304 || mmc == 433) ? PerMap304And433 : mmc == 3141 ? Mmc3141 : Other;
    for (const Row& row : kCounts) {
        if (systemKind >= row.firstKind && systemKind <= row.lastKind)
            return row.counts[column];
    }
    return 0;
}

void LoadPortBitFlags(int mmc, int port)
{
    const int count = PortBitBytesPerMap(mmc, gSystemKind);
    if (count <= 0 || !gCustomerDb.IsOpen())
        return;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE port_no = ?")
                            .arg(Database::QuoteIdentifier(QString::number(mmc)));
    Recordset rs = gCustomerDb.OpenQuery(sql, {QVariant(port)});
    if (!rs.IsOpen() || rs.RecordCount() == 0)
        return;
    rs.MoveFirst();

    // The loaders size the table for the sheet; make sure a short one can't overflow.
    if (gPortBitTable.size() < qsizetype(count) * 8)
        gPortBitTable.resize(qsizetype(count) * 8);

    // Byte field firstField + k - 1 holds positions (k - 1) * 8 + j of the map.
    const auto fillMap = [&rs, count](int firstField, std::uint8_t PortBitEntry::*member) {
        for (int k = 1; k <= count; ++k) {
            const QVariant value = rs.Value(firstField + k - 1);
            bool ok = false;
            const qint64 byte = (value.isValid() && !value.isNull()) ? value.toLongLong(&ok) : 0;
            for (int j = 0; j < 8; ++j) {
                const bool set = ok && byte != 0 && ((byte >> j) & 1) != 0;
                gPortBitTable[(k - 1) * 8 + j].*member = set ? 1 : 0;
            }
        }
    };

    if (port == 2000) {
        fillMap(1, &PortBitEntry::listed);
        return;
    }
    fillMap(1, &PortBitEntry::bit);
    if (mmc == 304)
        fillMap(count + 1, &PortBitEntry::bit2);
}

std::uint8_t PackPortBitFlags(int byteNumber, std::uint8_t column)
{
    if (column != 1 && column != 2)
        return 0;
    int sum = 0;
    for (int j = 0; j < 8; ++j) {
        const qint64 index = qint64(byteNumber - 1) * 8 + j;
        if (index < 0 || index >= gPortBitTable.size())
            continue;  // beyond the table: counts as 0
        const PortBitEntry& entry = gPortBitTable.at(index);
        const int term = (1 << j) * (column == 1 ? entry.bit : entry.bit2);
        if (sum + term <= 0xFF)  // a term that would overflow the byte is passed over
            sum += term;
    }
    return static_cast<std::uint8_t>(sum);
}

QString AddHexOffset(const QString& hex, std::int16_t offsetRows)
{
    // Unsigned arithmetic keeps the 32-bit pattern of any text and any sum.
    std::uint32_t value = 0;
    for (const QChar c : hex) {
        std::uint32_t digit = 0;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        value = value * 16u + digit;
    }
    value += static_cast<std::uint32_t>(std::int32_t(offsetRows) * 16);
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace tlm
