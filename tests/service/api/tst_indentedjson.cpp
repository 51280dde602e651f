#include "service/api/IndentedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

// The request body's JSON text must stay byte for byte what the service has always
// received: QJsonDocument's indented form is the reference for every kind of value.
class TestIndentedJson : public QObject
{
    Q_OBJECT
private slots:
    void writesWhatQtWrites_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::newRow("empty") << QJsonObject();
        QTest::newRow("empty containers") << QJsonObject{{"a", QJsonObject()}, {"b", QJsonArray()}};
        QTest::newRow("nested") << QJsonObject{
            {"contents", QJsonArray{QJsonObject{{"cId", "1"}, {"remindSetting", QJsonObject{{"x", "0"}}}},
                                    QJsonObject{{"n", QJsonArray{QJsonArray{}, QJsonObject{}}}}}},
            {"version", "42"}};
        QTest::newRow("escapes") << QJsonObject{
            {"text", QStringLiteral("quote \" backslash \\ slash / \b\f\n\r\t \x01 \x1f \x7f end")},
            {"key \"quoted\"\n", "v"}};
        QTest::newRow("non-ASCII") << QJsonObject{
            {QStringLiteral("键"), QStringLiteral("中文 é ß € 😀 \u00a0")}};
        QTest::newRow("half surrogates")
            << QJsonObject{{"high", QString(QChar(0xd83d)) + QStringLiteral("z")},
                           {"low", QString(QChar(0xde00))},
                           {"high at end", QStringLiteral("a") + QChar(0xd800)},
                           {"reversed", QString(QChar(0xde00)) + QChar(0xd83d)}};
        QTest::newRow("numbers") << QJsonObject{{"int", 12},
                                                {"negative", -7},
                                                {"zero", 0.0},
                                                {"minus zero", -0.0},
                                                {"fraction", 0.1},
                                                {"big", 1e300},
                                                {"tiny", 5e-324},
                                                {"2^53", double(qint64(1) << 53)},
                                                {"int64", std::numeric_limits<qint64>::max()},
                                                {"nan", std::numeric_limits<double>::quiet_NaN()},
                                                {"inf", std::numeric_limits<double>::infinity()}};
        QTest::newRow("other values") << QJsonObject{{"t", true},
                                                     {"f", false},
                                                     {"n", QJsonValue::Null},
                                                     {"s", ""},
                                                     {"list", QJsonArray{1, "a", true}}};
    }
    void writesWhatQtWrites()
    {
        QFETCH(QJsonObject, object);
        QCOMPARE(IndentedJson::write(object), QJsonDocument(object).toJson(QJsonDocument::Indented));
    }
};

QTEST_GUILESS_MAIN(TestIndentedJson)
#include "tst_indentedjson.moc"
