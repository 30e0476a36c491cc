#pragma once

#include "document/Etikett.h"
#include "document/GlabelsTemplates.h"
#include "document/TemplateStock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <future>
#include <vector>

// One label product of the template database, as the stock chooser lists it.
struct TemplateProduct
{
    QString brand;
    QString part;
    QString description;
    QStringList aliases;
    // The group it is listed under: one of TemplateLibrary::CategoryIds.
    QString category;
    TemplateMapping mapping;
    QString sourceFile;
    // Brand, part, aliases and description in lower case, for the search.
    QString searchText;

    QString Name() const { return (brand + QLatin1Char(' ') + part).trimmed(); }
    // The product as a stock; the default stock when it is not usable.
    TEtikett Stock() const;
};

// The label products of the gLabels template folders: read once, in the
// background, from the moment StartLoading is called; the first question
// after that waits for the reading to end. Files the user imports are kept
// in the user's own template folder and join the products at once.
//
// Products are sorted by brand, group and part; their indexes stay valid
// until the next import.
class TemplateLibrary
{
public:
    // The groups of the chooser, most specific first: a product takes the
    // first of them its categories name ("label" when none).
    static const QStringList &CategoryIds();
    // The language key of a group's caption.
    static QString CategoryTextKey(const QString &categoryId);

    // The system folders of the database and the user's own
    // ($XDG_CONFIG_HOME/libglabels/templates).
    static QStringList DefaultFolders();
    static QString UserFolder();
    // Files larger than this are not read.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    explicit TemplateLibrary(QStringList folders = DefaultFolders(), QString userFolder = UserFolder());
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary &) = delete;
    TemplateLibrary &operator=(const TemplateLibrary &) = delete;

    // The library of the installed database, created on first use.
    static TemplateLibrary &Installed();

    // Starts reading in the background; later calls do nothing.
    void StartLoading();
    // Waits for the reading (starting it when needed).
    const std::vector<TemplateProduct> &Products();
    int UsableCount();

    // The indexes of the products every word of |query| is found in (part,
    // alias, brand or description, any case), in list order; all products
    // for an empty query.
    QList<int> Search(const QString &query);
    // The index of the product a stock was made from; -1 when none.
    int IndexOfStock(const TEtikett &stock);

    struct ImportResult
    {
        // The products of the file, by index after the import.
        QList<int> products;
        // Why nothing was imported; or, with products, why the file could
        // not be kept for the next start.
        QString error;
    };
    // Reads a template file, keeps a copy in the user's folder and adds its
    // products.
    ImportResult ImportFile(const QString &path);

    // Synchronous forms, for the background task and for tests.
    struct RawDatabase
    {
        QList<GlabelsTemplate> templates;
        QList<GlabelsPaperSize> paperSizes;
    };
    static RawDatabase ReadFolders(const QStringList &folders);
    // Resolves "equiv" templates, later templates of one brand and part
    // replacing earlier ones, maps them and sorts them.
    static std::vector<TemplateProduct> Resolve(const RawDatabase &raw);

private:
    void Wait();

    QStringList m_folders;
    QString m_userFolder;
    bool m_started = false;
    std::future<RawDatabase> m_loading;
    RawDatabase m_raw;
    std::vector<TemplateProduct> m_products;
};
