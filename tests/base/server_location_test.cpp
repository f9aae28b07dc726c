#include "base/command_line.h"
#include "base/server_location.h"

#include <gtest/gtest.h>

TEST(ServerLocation, DataRootsNameTheServerOrNothing)
{
    const struct {
        const char *given;
        const char *root; // "" when the text names no server database
    } cases[] = {
        {"pg:kasa", "pg:kasa/"},
        {"pg:kasa/", "pg:kasa/"},
        {"postgresql:///firma?host=/run/kasa", "pg:postgresql%3A%2F%2F%2Ffirma%3Fhost=%2Frun%2Fkasa/"},
        {"postgresql://localhost", ""}, // no database
        {"pg:", ""},
        {"pg:a/b", ""},
        {"/dane/kasa/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerDataRoot(QString::fromUtf8(c.given)).value_or(QString()), QString::fromUtf8(c.root)) << c.given;
}

TEST(ServerLocation, TablePathsGoToTheYearsSchemaOrTheRootOne)
{
    const QString root = *ServerDataRoot(QStringLiteral("postgresql://ala:tajne@serwer/firma_1"));
    const struct {
        QString path;
        const char *schema;
        const char *table;
    } cases[] = {
        {root + QStringLiteral("2026\\KASA\\nagkasa.db"), "2026", "KASA/NAGKASA"},
        {root + QStringLiteral("FIRMA"), "root", "FIRMA"},
        {root + QStringLiteral("./2026/FIN/KONTRAHI.DB"), "2026", "FIN/KONTRAHI"},
    };
    for (const auto &c : cases) {
        const std::optional<ServerTableAddress> address = ParseServerTablePath(c.path);
        ASSERT_TRUE(address) << c.path.toStdString();
        EXPECT_EQ(address->schema, QString::fromUtf8(c.schema));
        EXPECT_EQ(address->table, QString::fromUtf8(c.table));
        EXPECT_EQ(address->connectionInfo, "postgresql://ala:tajne@serwer/firma_1");
        // Messages never show the password.
        EXPECT_FALSE(address->server.contains(QStringLiteral("tajne"))) << address->server.toStdString();
    }
    EXPECT_EQ(ParseServerTablePath(QStringLiteral("pg:kasa/FIRMA"))->connectionInfo, "service=kasa");
    EXPECT_FALSE(ParseServerTablePath(QStringLiteral("/dane/FIRMA.DB")));
}

TEST(ServerLocation, TheCommandLineKeepsAServersNameAsWritten)
{
    EXPECT_EQ(DataRootFromArguments({QStringLiteral("dr=pg:kasa_firma")}), QStringLiteral("pg:kasa_firma/"));
    EXPECT_EQ(DataRootFromArguments({QStringLiteral("dr=/dane/moja_firma/")}), QStringLiteral("/dane/moja firma/"));
}
