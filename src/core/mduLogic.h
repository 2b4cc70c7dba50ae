#pragma once
// mduLogic: the reference-row applicability rule, the lookups built on it (item text and
// code, caption language number, default text), language texts and the localisation of
// forms, message boxes built from language texts, and the small value conversions the
// sheets share (station numbers, packed digits, version label, per-port bit maps,
// hexadecimal addresses).
//
// Texts are trimmed of leading and trailing blanks (spaces) only, as the reference data
// was always trimmed.

#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/LegacyText.h"  // CutToByteLength and the code-page byte counting

#include <QMessageBox>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace tlm {

// Text without its leading and trailing blanks (spaces only; tabs and line breaks stay).
QString TrimBlanks(const QString& text);

// ---- Applicability rule and reference lookups ------------------------------------------

// True when a reference row holds for the open data: character gCountryId + 1 of the
// country mask and character gSystemKind of the System mask are "1", and gDbVersion lies
// within the Version text (characters 1-5 lowest, 6-10 highest, blanks ignored, a field
// without digits counts 0). Arguments are already trimmed. A mask too short for the
// position asked for doesn't apply.
bool IsRowApplicable(const QString& country, const QString& system, const QString& version);
// IsRowApplicable of the current row's country, System and Version columns (trimmed); a
// row with one of them Null doesn't apply.
bool CurrentRowApplies(const Recordset& rs);

// Whole number of a column of the current row (numeric text may have blanks around it; a
// decimal number counts with its whole part); nothing when it is Null, not a number (a
// text that reads as none, a blob), beyond 32 bits (no column of a customer file is
// wider), or the column doesn't exist. So a value read from a file can be computed with
// in 64 bits without a check of its own.
std::optional<qint64> NumberAt(const Recordset& rs, int index);
// NumberAt(rs, 0), as the key of keyed finds (Recordset::FindFirstKey): the port of a
// per-station table's row.
std::optional<qint64> FirstColumnNumber(const Recordset& rs);
// The same reading of one value.
std::optional<qint64> NumberFromValue(const QVariant& value);
// The whole number a stored value equals in SQL's "column = ?" with a whole-number
// parameter: one stored as a whole number, or as a real without a fraction; nothing for
// Null, a text or a blob.
std::optional<qint64> SqlWholeNumber(const QVariant& value);

// The item id of a stored code plus the offset of its column's items (the item rows of a
// column begin at the offset): nothing when the code is Null or no number, or when the sum
// lies outside 0-32767 (no item id is larger): a stored value near the 32-bit limits never
// overflows. Every place that adds an item offset to a stored code goes through here.
std::optional<int> ItemIdOfCode(const QVariant& stored, int offset);
std::optional<int> ItemIdOfCode(qint64 code, int offset);

// The four lookups walk the recordset given (moving its current row) for the first row
// that matches and applies. A row whose country, System or Version is Null doesn't apply.
// An empty or unopened recordset gives the empty value at once.

// Trimmed text at position 2 of the first applicable row with that text_id; "" when none
// applies or the text is Null.
QString GetTextById(Recordset& rs, int textId);
// Value at position 3 of the first applicable row with that text_id; 32767 when none
// applies or the value is Null (or not a 16-bit number).
std::int16_t GetValueById(Recordset& rs, int textId);
// text_id (position 1) of the first applicable row whose `text` equals the text given,
// compared without regard to case and otherwise exactly (an apostrophe is an ordinary
// character). 0 when none applies or text_id is Null.
std::int16_t GetIdByText(Recordset& rs, const QString& text);
// Trimmed text at position 3 of the first applicable row with mmc_field_index = key1 and
// mmc_field_other = key2 (and option = key3 when useThirdKey); "" when none applies.
QString GetDefaultText(Recordset& rs, int key1, int key2, int key3, bool useThirdKey);

// ---- Language texts ----------------------------------------------------------------------

// Trimmed text of lang_table row `lang_id` = textNumber in the column of the language in
// use (position gUseLang + 1) of gLangRs; "" when there is no such row or the text is Null.
QString GetLangText(int textNumber);

// Gives a control (widget or action) its language text number: the dynamic property
// "Tag" as decimal text. LocalizeForm reads it.
void SetLangTag(QObject* control, int textNumber);

// Puts the language texts on a form: every child widget and action of the form (menus and
// their actions included), in creation order, whose trimmed "Tag" isn't empty gets
// GetLangText(Tag) as its caption (button/label/action text, group box/menu title). A Tag
// that isn't a number is passed over. The form's own title isn't touched.
void LocalizeForm(QWidget* form);

// ---- Message boxes -----------------------------------------------------------------------

struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The button Enter presses; NoButton leaves the box's own choice.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// When set, every message box of ShowMessageBox/LangMessageBox is handed to this hook
// instead of being shown, and the hook's result (a QMessageBox::StandardButton) is the
// button pressed. Tests set it to answer without a window and clear it afterwards.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
inline MessageBoxHook gMessageBoxHook;

// Shows a modal message box and returns the QMessageBox::StandardButton pressed. A Yes/No
// question is answered by its buttons alone (AnswerOnlyByButtons), unless No is its default
// button: No is then the safe answer, and Escape gives it as well.
int ShowMessageBox(QMessageBox::Icon icon, const QString& text, const QString& title,
                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                   QWidget* parent = nullptr,
                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// A message box whose prompt and title are language texts promptId and titleId.
int LangMessageBox(QMessageBox::Icon icon, int promptId, int titleId,
                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                   QWidget* parent = nullptr);

// ---- Value conversions ---------------------------------------------------------------------

// Two-byte values of the system are unsigned; they are held in signed 16 bits, a raw
// value of 0x8000 or more as 0x7FFF - raw (0x8000 -> -1, 0xFFFF -> -32768).
std::int16_t RawToHeld(std::uint16_t raw);
std::uint16_t HeldToRaw(std::int16_t held);

// Station number of a port from table "724" of gCustomerDb: which 0 tenant 1, 1 tenant 2,
// 2 tenant 1 or else tenant 2. "" when the port has no row, the number is Null or blank,
// `which` is anything else, or no customer database is open.
// The numbers come from the table read once into memory, read again when the file may
// have changed.
QString GetStationNumber(std::uint8_t which, std::int16_t port);
// The port whose number in tenant `which` (0 or 1) is the trimmed number, from the same
// index: the first row of table "724" in table order that holds it; nothing when none does.
std::optional<qint64> StationPortOfNumber(std::uint8_t which, const QString& number);

// While one lives (a sheet's opening, a print-file section, a report), the station numbers
// ask the file about commits of other connections only at the first lookup; the writes of
// gCustomerDb's own connection are still seen at every lookup. Scopes may nest.
class StationNumberScope {
public:
    StationNumberScope();
    ~StationNumberScope();
    StationNumberScope(const StationNumberScope&) = delete;
    StationNumberScope& operator=(const StationNumberScope&) = delete;
};

// Up to four digits packed one per nibble, the first in the highest nibble; a nibble above
// 9 means no digit. 0x407F <-> "407".
QString PackedDigitsToText(std::int16_t held);
// Text of 1-4 digits to its held packed value (a non-digit counts 0); "" or more than four
// characters gives 0.
std::int16_t TextToPackedDigits(const QString& digits);

// Version label of a code major * 100 + minor: 305 -> "V3.05".
QString FormatVersion(std::int16_t code);

// Bytes of one per-port bit map of an MMC on a system kind; 0 for kinds without one.
int PortBitBytesPerMap(int mmc, int systemKind);
// The card family (card_define's syskind) of a system kind; 0 when the kind has none.
int CardFamilyOfSystemKind(int systemKind);
// Fills gPortBitTable from the row of `port` in the MMC's table of gCustomerDb: port 2000
// fills `listed`, any other port `bit` (MMC 304 also `bit2` from its second map). The
// table is grown to at least count * 8 entries first. No row (or count 0) leaves the table
// as it was.
void LoadPortBitFlags(int mmc, int port);
// Byte number n (from 1) of a map packed back from gPortBitTable: column 1 `bit`, 2
// `bit2`; any other column gives 0. Entries beyond the table count as 0.
std::uint8_t PackPortBitFlags(int byteNumber, std::uint8_t column);

// Hexadecimal text plus offsetRows * 16, written in capitals with at least 8 digits.
// Characters other than hex digits count 0. Arithmetic is modulo 2^32, so it never fails
// (a text of 0x80000000 or more, or a sum beyond 32 bits, keeps its 32-bit pattern).
QString AddHexOffset(const QString& hex, std::int16_t offsetRows);

}  // namespace tlm
