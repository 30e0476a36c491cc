// Precompiled into every library (target_precompile_headers, see
// RondiscTargets.cmake): the standard and Qt Core/Gui headers most sources
// include, directly or through the platform's canvas headers. Widget
// headers stay out, so that code outside the dialog files still has to
// include them to use them. Every source keeps its own includes: a build
// with RONDISC_PCH=OFF compiles the same.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <QtGlobal>
