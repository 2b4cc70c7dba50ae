#pragma once
// A customer file for the import tests: a copy of the current template open as
// gCustomerDb, a numbering plan of a few ports of their own, and preview grids made from
// tables of cell texts.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"

#include <QDir>
#include <QStringList>
#include <QVector>

#include <memory>

namespace tlm::test {

struct PlanPort {
    int port;
    int device;
    const char* tenant1;
    const char* tenant2;
};

class ImportFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("customer.tlm")), true));
        gSystemKind = 30;
        gDbVersion = 305;
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        // Stations (SLT 1, keyset 25), a trunk (17), a pilot of device 102 at port 675, a
        // music source (15) and the one further destination port of kind 30 (744).
        SetPlan({{10, 1, "201", "301"},
                 {11, 25, "202", nullptr},
                 {12, 1, "203", "303"},
                 {400, 17, "801", "801"},
                 {675, 102, "503", nullptr},
                 {690, 15, "560", nullptr},
                 {744, 106, "590", nullptr}});
    }

    void SetPlan(const QVector<PlanPort>& ports)
    {
        for (const PlanPort& p : ports) {
            ASSERT_TRUE(gCustomerDb.Execute(
                QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, ?)"),
                {p.port, p.device, p.tenant1 ? QVariant(QString::fromLatin1(p.tenant1)) : QVariant(),
                 p.tenant2 ? QVariant(QString::fromLatin1(p.tenant2)) : QVariant()}));
        }
    }

    // A preview grid: one fixed row of column numbers, then the rows given.
    FlexGrid* Preview(const QVector<QStringList>& rows)
    {
        m_preview = std::make_unique<FlexGrid>();
        int cols = 1;
        for (const QStringList& row : rows)
            cols = std::max(cols, int(row.size()));
        m_preview->SetFixedCols(0);
        m_preview->SetRows(int(rows.size()) + 1);
        m_preview->SetCols(cols);
        m_preview->SetFixedRows(1);
        for (int c = 0; c < cols; ++c)
            m_preview->SetTextMatrix(0, c, QString::number(c + 1));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c)
                m_preview->SetTextMatrix(r + 1, c, rows[r][c]);
        }
        return m_preview.get();
    }

    // The rows of a query, each as its values joined by "|" ("-" for Null).
    static QStringList Rows(const QString& sql, const SqlParams& params = {})
    {
        QStringList out;
        gCustomerDb.ReadRows(sql, params, [&out](const QueryRow& row) {
            QStringList values;
            for (int i = 0; i < row.FieldCount(); ++i)
                values << (row.IsNull(i) ? QStringLiteral("-") : row.Text(i));
            out << values.join(QLatin1Char('|'));
        });
        return out;
    }

    std::unique_ptr<FlexGrid> m_preview;
};

}  // namespace tlm::test
