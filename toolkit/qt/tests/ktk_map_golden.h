// Test support: small PNG goldens under tests/golden/. With HBV_UPDATE_GOLDENS set, a picture that
// differs (or has no golden yet) is written as the new golden, to be looked at before it is committed.
#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline ::testing::AssertionResult MatchesGolden(const QImage& picture, const std::string& name)
{
    const std::string path = "golden/" + name + ".png";
    const QImage actual = picture.convertToFormat(QImage::Format_RGB32);
    const QImage golden = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    if (golden == actual)
        return ::testing::AssertionSuccess();
    if (std::getenv("HBV_UPDATE_GOLDENS")) {
        actual.save(QString::fromStdString(path));
        return ::testing::AssertionSuccess() << "golden " << path << " written";
    }
    actual.save(QString::fromStdString("/tmp/" + name + ".actual.png"));
    return ::testing::AssertionFailure() << "picture differs from " << path << " (written to /tmp/" << name
                                         << ".actual.png)";
}
