// Precompiled into every test suite: the libraries' set, GoogleTest and the
// Qt headers the tests include most.
#pragma once

#include "RondiscPch.h"

#include <QApplication>
#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>
