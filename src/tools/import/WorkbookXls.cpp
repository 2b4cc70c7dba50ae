// The legacy .xls reader, over libfreexl. The library hands texts as UTF-8, numbers as
// integers or doubles, and date-formatted numbers as date texts, which are turned back
// into the serial numbers the cells hold. It reads no formula results, and a boolean cell
// comes as the integer 1 or 0.

#include "tools/import/WorkbookReader.h"

#include <QFile>

#include <freexl.h>

namespace tlm {

namespace {

class XlsReader final : public Workbook::Reader {
public:
    ~XlsReader() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }

    bool Open(const QString& path)
    {
        // On failure the library has released what it made; the handle it leaves is not
        // one to close.
        const void* handle = nullptr;
        if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK)
            return false;
        m_handle = handle;
        unsigned int info = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
            && info != FREEXL_BIFF_PLAIN)
            return false;
        if (freexl_get_info(m_handle, FREEXL_BIFF_DATEMODE, &info) == FREEXL_OK)
            m_date1904 = info == FREEXL_BIFF_DATEMODE_1904;
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return false;
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name)
                != FREEXL_OK)
                return false;
            m_names << QString::fromUtf8(name ? name : "");
        }
        return true;
    }

    QStringList SheetNames() const override { return m_names; }
    int MaxRows() const override { return Workbook::kMaxXlsRows; }
    int MaxCols() const override { return Workbook::kMaxXlsCols; }

    QString CellText(int sheet, int row, int col, bool* parsed) override
    {
        *parsed = true;
        if (sheet != m_active) {
            m_active = -1;
            if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheet))
                    != FREEXL_OK
                || freexl_worksheet_dimensions(m_handle, &m_rows, &m_cols) != FREEXL_OK) {
                *parsed = false;
                return {};
            }
            m_active = sheet;
        }
        if (static_cast<unsigned int>(row) > m_rows || col > m_cols)
            return {};
        FreeXL_CellValue value{};
        if (freexl_get_cell_value(m_handle, static_cast<unsigned int>(row - 1),
                                  static_cast<unsigned short>(col - 1), &value)
            != FREEXL_OK) {
            *parsed = false;
            return {};
        }
        switch (value.type) {
        case FREEXL_CELL_INT:
            return QString::number(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return Workbook::FormatNumber(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: {
            const QString text = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
            double serial = 0;
            return DateTextToSerial(text, m_date1904, &serial) ? Workbook::FormatNumber(serial)
                                                               : text;
        }
        default:
            return {};
        }
    }

private:
    const void* m_handle = nullptr;
    bool m_date1904 = false;
    QStringList m_names;
    int m_active = -1;
    unsigned int m_rows = 0;
    unsigned short m_cols = 0;
};

}  // namespace

std::unique_ptr<Workbook::Reader> OpenXlsReader(const QString& path, Workbook::Status* status)
{
    auto reader = std::make_unique<XlsReader>();
    if (!reader->Open(path)) {
        *status = Workbook::Status::NotWorkbook;
        return nullptr;
    }
    return reader;
}

}  // namespace tlm
