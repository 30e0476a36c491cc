#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fixture base giving each test its own empty folder, removed afterwards.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString dirPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
