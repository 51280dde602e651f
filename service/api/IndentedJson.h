#pragma once

#include <QByteArray>
#include <QJsonObject>

// The request bodies' JSON text: byte for byte what QJsonDocument writes in its
// indented form (four spaces, "key": value, UTF-8, the same escapes and number
// forms), written straight into one buffer instead of a small allocation per
// value and indentation.
namespace IndentedJson {
QByteArray write(const QJsonObject &object);
}
