#pragma once
// What the tests of the installed reference rows share: the reference database opened as
// installed, the data (country, system kind, version) the rows are read for, and the first
// applicable row of an MMC as the sheet frame picks it.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QString>

namespace tlm {

class ReferenceRowsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_country = gCountryId;
        m_kind = gSystemKind;
        m_version = gDbVersion;
        ASSERT_TRUE(m_db.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/SheetInfo.mdb")))
            << qPrintable(m_db.LastError());
    }
    void TearDown() override
    {
        m_db.Close();
        gCountryId = m_country;
        gSystemKind = m_kind;
        gDbVersion = m_version;
    }

    static void UseData(int country, int kind, int version)
    {
        gCountryId = std::uint8_t(country);
        gSystemKind = std::uint8_t(kind);
        gDbVersion = std::int16_t(version);
    }

    Recordset RowsOf(const QString& table, int mmc)
    {
        return m_db.OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE mmc_no = ? ORDER BY rowid")
                                  .arg(Database::QuoteIdentifier(table)),
                              {qlonglong(mmc)});
    }

    // The first row of the MMC that applies to the data set by UseData, as the frame picks it.
    static bool FirstApplicable(Recordset& rows)
    {
        if (!rows.IsOpen())
            return false;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (CurrentRowApplies(rows))
                return true;
        }
        return false;
    }

    static int Flag(const QString& flags, int column)
    {
        if (column >= flags.size() || !flags.at(column).isDigit())
            return 0;
        return flags.at(column).unicode() - '0';
    }

    Database m_db;

private:
    std::uint8_t m_country = 0;
    std::uint8_t m_kind = 0;
    std::int16_t m_version = 0;
};

}  // namespace tlm
