#pragma once

#include "core/localisation/LocalizerForm.h"

class QLabel;

// The About dialog: product name, "Version 1.00.0000 Build 0000", maker and
// licence.
class TDlgInfo : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit TDlgInfo(QWidget *parent = nullptr);

    QString VersionText() const;
    QString LicenceText() const;

private:
    QLabel *m_version;
    QLabel *m_licence;
};
