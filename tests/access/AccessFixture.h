#pragma once

// One database with the full schema per test program (creating it takes
// seconds); every test starts from the same few rows of the three tables
// of users, levels and employees:
//   levels   1 Administrator (every right), 2 Kasir (view h04 h09, full h09), 3 Tamu (view h01 h04)
//   staff    1 K01 Siti Kasir, 2 K02 Budi
//   logins   1 admin (empty password, legacy digest), 2 kasir (KasirPassword, level 2, employee 1)

#include "TestDatabase.h"
#include "access/LoginService.h"
#include "access/PasswordHash.h"
#include "schema/SchemaSetup.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"

#include <memory>

// The user that logging in with these credentials gives; the test program
// stops when the login fails.
inline TUser LoginAs(const QString &name, const QString &password)
{
    const LoginOutcome outcome = Login(*KxDB->FDBCon, name, password);
    if (!outcome.ok)
        qFatal("login failed");
    return outcome.user;
}

// The first value of a statement, as text and as a number.
inline QString QueryText(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

inline int QueryCount(const QString &sql)
{
    return KxDB->GetValue(sql, vkInteger).toInt();
}

class AccessFixture
{
public:
    static inline const QString KasirPassword = QStringLiteral("kasir'1\\");

    void create(const QString &name)
    {
        m_db = std::make_unique<TestDatabase>(name);
        Schema::createMainObjects(m_db->connection());
        m_kasirHash = HashPassword(KasirPassword);
    }

    void reset()
    {
        m_db->exec("set foreign_key_checks=0");
        for (const char *table : {"`user`", "userlevel", "karyawan"})
            m_db->exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        m_db->exec("insert into userlevel (iduserlevel, nama, hanyabaca, kewenangan) values "
                   "(1, 'Administrator', -1, -1), (2, 'Kasir', 'h04,h09', 'h09'), (3, 'Tamu', 'h01,h04', '')");
        m_db->exec("insert into karyawan (idkaryawan, kode, nama, alamat, telp) values "
                   "(1, 'K01', 'Siti Kasir', 'Jl. Asia Afrika 8', '022-111'), (2, 'K02', 'Budi', 'Jl. Braga 2', '022-222')");
        m_db->exec(QStringLiteral("insert into `user` (iduser, uname, pwd, nama, iduserlevel, idkaryawan) values "
                                  "(1, 'admin', 'd41d8cd98f00b204e9800998ecf8427e', 'Administrator', 1, null), "
                                  "(2, 'kasir', %1, 'Siti', 2, 1)")
                       .arg(QuoteStr(m_kasirHash)));
        m_db->exec("set foreign_key_checks=1");
    }

    void drop() { m_db.reset(); }
    TestDatabase &db() { return *m_db; }

private:
    std::unique_ptr<TestDatabase> m_db;
    QString m_kasirHash;
};
