// The message a clerk copies: each placeholder filled, amounts per
// currency in figures and in words, the days to or past the deadline, and
// values that hold quotes or braces kept exactly as they are.

#include "reminders/ReminderMessage.h"
#include "reminders/ReminderSettings.h"

#include "TestMain.h"

class TReminderMessageTest : public QObject
{
    Q_OBJECT

private:
    static TReminderLine sampleLine()
    {
        TReminderLine line;
        line.kind = rkCicilan;
        line.nama = QStringLiteral("Siti Aminah");
        line.nomor = QStringLiteral("D00000042");
        line.namaPaket = QStringLiteral("UMROH MARET");
        line.jumlah = {{QStringLiteral("USD"), Decimal::fromText("1250.5")}, {QStringLiteral("IDR"), Decimal(1500000)}};
        line.batas = QDate(2027, 1, 30);
        line.hari = 5;
        line.keterangan = QStringLiteral("Batas pelunasan 5 hari lagi");
        return line;
    }

private slots:
    void placeholders_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name and package") << "{nama} - {paket} ({nomor})" << "Siti Aminah - UMROH MARET (D00000042)";
        QTest::newRow("figures") << "{jumlah}" << "USD 1.250,50 dan IDR 1.500.000";
        QTest::newRow("words") << "{terbilang}"
                               << "Seribu dua ratus lima puluh dolar Amerika Serikat lima puluh sen dan satu juta lima ratus ribu rupiah";
        QTest::newRow("deadline") << "{batas}, {hari}" << "30 Januari 2027, 5 hari lagi";
        QTest::newRow("sender") << "{perusahaan} {telp}" << "PT Amanah Wisata 022-123";
        QTest::newRow("unknown and lone braces stay") << "{nama} {x} { } {" << "Siti Aminah {x} { } {";
        QTest::newRow("no deposit") << "[{titipan}]" << "[]";
    }

    void placeholders()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, expected);
        QCOMPARE(ReminderMessage(sampleLine(), templateText, {QStringLiteral("PT Amanah Wisata"), QStringLiteral("022-123")}), expected);
    }

    // A name with quotes, backslashes and a placeholder of its own is
    // copied as it is, never read again.
    void nameWithQuotes()
    {
        TReminderLine line = sampleLine();
        line.nama = QStringLiteral("Abdul 'Aziz \"Ucok\" \\ {paket} {jumlah}");
        const QString message = ReminderMessage(line, QStringLiteral("Yth. {nama}, paket {paket}"), {});
        QCOMPARE(message, QStringLiteral("Yth. Abdul 'Aziz \"Ucok\" \\ {paket} {jumlah}, paket UMROH MARET"));
    }

    void days_data()
    {
        QTest::addColumn<int>("hari");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ahead") << 10 << "10 hari lagi";
        QTest::newRow("today") << 0 << "hari ini";
        QTest::newRow("past") << -3 << "lewat 3 hari";
    }

    void days()
    {
        QFETCH(int, hari);
        QFETCH(QString, expected);
        QCOMPARE(ReminderDaysText(hari), expected);
    }

    // Every kind's default template fills without a brace left over.
    void defaultTemplates()
    {
        for (int kind = 0; kind < ReminderKindCount; ++kind) {
            TReminderLine line = sampleLine();
            line.kind = kind;
            const QString message = ReminderMessage(line, TReminderSettings().templateOf(kind), {QStringLiteral("PT A"), QStringLiteral("1")});
            QVERIFY2(!message.contains(QLatin1Char('{')), qPrintable(message));
            QVERIFY(!message.isEmpty());
        }
    }

    // A settings text survives the line layout: line breaks in a template
    // and a value out of range read as the default.
    void settingsText()
    {
        TReminderSettings s;
        s.templates[rkPaspor] = QStringLiteral("Baris satu\nbaris dua {nama}");
        s.dokumenHari = 14;
        const TReminderSettings read = ParseReminderSettings(ReminderSettingsText(s));
        QCOMPARE(read.templateOf(rkPaspor), s.templates[rkPaspor]);
        QCOMPARE(read.dokumenHari, 14);
        QString broken = ReminderSettingsText(s);
        broken.replace(QStringLiteral("DokumenHari") + QChar(127) + QStringLiteral("14"),
                       QStringLiteral("DokumenHari") + QChar(127) + QStringLiteral("999"));
        QCOMPARE(ParseReminderSettings(broken).dokumenHari, 7);
    }
};

JELAVA_TEST_MAIN(TReminderMessageTest)
#include "tst_remindermessage.moc"
