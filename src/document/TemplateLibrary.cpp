/*
 * Reads glabels template XML files from a list of folders on a background task, resolves them into
 * one sorted product list, and lets callers search it, find the product of a stock and import
 * further files. StartLoading reads only once; Products and every call built on it wait for that
 * reading and resolve its result. Resolve keeps one template per brand and part, follows "equiv"
 * names to borrow geometry, maps each template through TemplateStock and sorts by brand, category
 * and part. ImportFile copies a file into the user folder and resolves everything again.
 */
#include "document/TemplateLibrary.h"

#include "core/localisation/Localizer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// How many "equiv" steps a product may take to reach its geometry.
constexpr int MaxEquivSteps = 8;

QString productKey(const QString &brand, const QString &part)
{
    // Lower-casing makes keys compare without regard to case; the line break keeps brand "AB" with
    // part "C" apart from brand "A" with part "BC".
    return brand.toLower() + QLatin1Char('\n') + part.toLower();
}

QString groupOf(const GlabelsTemplate &t)
{
    // The first category in CategoryIds order that the template lists wins; otherwise a CD-shaped
    // first frame counts as "media", anything else as "label".
    for (const QString &id : TemplateLibrary::CategoryIds()) {
        if (t.categories.contains(id))
            return id;
    }
    if (!t.frames.isEmpty() && t.frames.first().shape == GlabelsFrame::Shape::Cd)
        return QStringLiteral("media");
    return QStringLiteral("label");
}

std::optional<QByteArray> readSmallFile(const QString &path, QString *error = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The error text is filled in only when the caller passes somewhere to put it.
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Files larger than MaxFileSize are refused without being read.
    if (file.size() > TemplateLibrary::MaxFileSize) {
        if (error)
            *error = GetText(QStringLiteral("IDS_GLABELS_TOOLARGE"));
        return std::nullopt;
    }
    return file.read(TemplateLibrary::MaxFileSize + 1);
}

// Part numbers compare with their digits as numbers: L7160 before L71600.
bool partLess(const QString &a, const QString &b)
{
    static const QRegularExpression digits(QStringLiteral("^(\\D*)(\\d+)(.*)$"));
    const QRegularExpressionMatch ma = digits.match(a), mb = digits.match(b);
    // Only when both names start with the same non-digit text, compared without regard to case,
    // are their digit runs compared: by length first, then as text.
    if (ma.hasMatch() && mb.hasMatch() && ma.captured(1).compare(mb.captured(1), Qt::CaseInsensitive) == 0) {
        const QString na = ma.captured(2), nb = mb.captured(2);
        // Example: "L7160" before "L71600" (4 digits against 5), "L7159" before "L7160" (same
        // length, text order).
        if (na.size() != nb.size())
            return na.size() < nb.size();
        if (na != nb)
            return na < nb;
    }
    // Names without digits, with other prefixes or with equal digit runs fall back to plain
    // case-insensitive order.
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

TEtikett TemplateProduct::Stock() const
{
    // A product without geometry answers a default stock.
    if (!mapping.geometry)
        return TEtikett();
    return TemplateStock::MakeStock(brand, part, *mapping.geometry);
}

const QStringList &TemplateLibrary::CategoryIds()
{
    static const QStringList ids { QStringLiteral("media"), QStringLiteral("business-card"),
        QStringLiteral("name-badge"), QStringLiteral("photo"), QStringLiteral("filing"),
        QStringLiteral("foldable"), QStringLiteral("mail"), QStringLiteral("round-label"),
        QStringLiteral("elliptical-label"), QStringLiteral("square-label"),
        QStringLiteral("rectangle-label"), QStringLiteral("card"), QStringLiteral("label") };
    return ids;
}

QString TemplateLibrary::CategoryTextKey(const QString &categoryId)
{
    // Example: "business-card" becomes "IDS_GLCAT_BUSINESS_CARD".
    return QStringLiteral("IDS_GLCAT_") + QString(categoryId).replace(QLatin1Char('-'), QLatin1Char('_')).toUpper();
}

QStringList TemplateLibrary::DefaultFolders()
{
    return { QStringLiteral("/usr/share/libglabels-3.0/templates"),
        QStringLiteral("/usr/share/glabels-qt/templates"), UserFolder() };
}

QString TemplateLibrary::UserFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to ".config" in the home folder.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/libglabels/templates");
}

TemplateLibrary::TemplateLibrary(QStringList folders, QString userFolder)
    : m_folders(std::move(folders))
    , m_userFolder(std::move(userFolder))
{ }

TemplateLibrary::~TemplateLibrary()
{
    // The reading must not outlive the library.
    if (m_loading.valid())
        m_loading.wait();
}

TemplateLibrary &TemplateLibrary::Installed()
{
    static TemplateLibrary library;
    return library;
}

void TemplateLibrary::StartLoading()
{
    // A second call does nothing, even after reading has finished, so the folders are read at most
    // once per library.
    if (m_started)
        return;
    m_started = true;
    // The folder list is copied into the task, so the background thread never touches the
    // library's members.
    const QStringList folders = m_folders;
    m_loading = std::async(std::launch::async, [folders] { return ReadFolders(folders); });
}

void TemplateLibrary::Wait()
{
    StartLoading();
    if (!m_loading.valid())
        return;
    // get() hands over the result and leaves the future invalid, so later calls return above and
    // keep the resolved products.
    m_raw = m_loading.get();
    m_products = Resolve(m_raw);
}

const std::vector<TemplateProduct> &TemplateLibrary::Products()
{
    Wait();
    return m_products;
}

int TemplateLibrary::UsableCount()
{
    // Both Products() calls return the same vector, so the iterators belong to one container.
    return int(std::count_if(
        Products().begin(), Products().end(), [](const TemplateProduct &p) { return p.mapping.Usable(); }));
}

TemplateLibrary::RawDatabase TemplateLibrary::ReadFolders(const QStringList &folders)
{
    RawDatabase raw;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // Folders are read in the given order and files within each by name, which fixes the order
        // of raw.templates that Resolve relies on.
        const QStringList files = dir.entryList({ QStringLiteral("*.xml") }, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &name : files) {
            const std::optional<QByteArray> bytes = readSmallFile(dir.filePath(name));
            // Unreadable and oversized files are skipped without a message.
            if (!bytes)
                continue;
            GlabelsFileContents contents = GlabelsTemplates::Read(*bytes, dir.filePath(name));
            raw.templates << contents.templates;
            raw.paperSizes << contents.paperSizes;
        }
    }
    return raw;
}

std::vector<TemplateProduct> TemplateLibrary::Resolve(const RawDatabase &raw)
{
    // The last template of a brand and part counts: the user's own folder
    // comes after the system's.
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < raw.templates.size(); ++i)
        byKey.insert(productKey(raw.templates[i].brand, raw.templates[i].part), i);

    std::vector<TemplateProduct> products;
    products.reserve(size_t(byKey.size()));
    for (qsizetype i = 0; i < raw.templates.size(); ++i) {
        const GlabelsTemplate &own = raw.templates[i];
        if (byKey.value(productKey(own.brand, own.part)) != i)
            continue;
        GlabelsTemplate t = own;
        // An equivalent shares the geometry and paper of the product it
        // names, of the same brand.
        QString missing;
        // Only a template without frames that names an equivalent borrows; after eight steps, or
        // along a loop of equivalents without frames, the frames stay empty and go to Map that
        // way.
        for (int step = 0; step < MaxEquivSteps && !t.equiv.isEmpty() && t.frames.isEmpty(); ++step) {
            // The equivalent is looked up under the template's own brand.
            const qsizetype base = byKey.value(productKey(t.brand, t.equiv), -1);
            if (base < 0) {
                missing = t.equiv;
                break;
            }
            const GlabelsTemplate &b = raw.templates[base];
            // Geometry and paper always come from the base; description, categories and problem
            // only fill gaps.
            t.frames = b.frames;
            t.paperId = b.paperId;
            t.paperWidth = b.paperWidth;
            t.paperHeight = b.paperHeight;
            if (t.description.isEmpty())
                t.description = b.description;
            if (t.categories.isEmpty())
                t.categories = b.categories;
            if (t.problem.isEmpty())
                t.problem = b.problem;
            // Taking the base's own equivalent lets the loop follow a chain; a base with frames
            // ends it.
            t.equiv = b.equiv;
        }
        TemplateProduct p;
        p.brand = t.brand;
        p.part = t.part;
        p.description = t.description;
        p.aliases = t.aliases;
        p.category = groupOf(t);
        p.sourceFile = t.sourceFile;
        // A missing equivalent skips Map and records the brand and the missing part as the
        // reason's detail.
        if (!missing.isEmpty()) {
            p.mapping.reasonKey = QStringLiteral("IDS_GLABELS_NOEQUIV");
            p.mapping.detail = t.brand + QLatin1Char(' ') + missing;
        } else {
            p.mapping = TemplateStock::Map(t, raw.paperSizes);
        }
        // Search matches against this lower-cased text of brand, part, aliases and description.
        p.searchText = (QStringList { p.brand, p.part, p.aliases.join(QLatin1Char(' ')), p.description })
                           .join(QLatin1Char(' '))
                           .toLower();
        products.push_back(std::move(p));
    }
    const QStringList &order = CategoryIds();
    // A stable sort keeps the order of equal products; categories rank by their place in
    // CategoryIds.
    std::stable_sort(products.begin(), products.end(), [&order](const TemplateProduct &a, const TemplateProduct &b) {
        const int brand = a.brand.compare(b.brand, Qt::CaseInsensitive);
        if (brand != 0)
            return brand < 0;
        if (a.category != b.category)
            return order.indexOf(a.category) < order.indexOf(b.category);
        return partLess(a.part, b.part);
    });
    return products;
}

QList<int> TemplateLibrary::Search(const QString &query)
{
    const std::vector<TemplateProduct> &products = Products();
    // Every word must occur somewhere in a product's text; an empty query matches every product.
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> found;
    for (size_t i = 0; i < products.size(); ++i) {
        const QString &text = products[i].searchText;
        if (std::all_of(words.begin(), words.end(), [&text](const QString &w) { return text.contains(w); }))
            found << int(i);
    }
    return found;
}

int TemplateLibrary::IndexOfStock(const TEtikett &stock)
{
    // Stocks that are not products answer -1 without waiting for the loading.
    if (!stock.IsProduct())
        return -1;
    const std::vector<TemplateProduct> &products = Products();
    const QString name = stock.StockId().mid(TEtikett::ProductIdPrefix.size());
    for (size_t i = 0; i < products.size(); ++i) {
        // Only usable products are compared, and the first whose name equals the id after the
        // prefix is taken.
        if (products[i].mapping.Usable() && products[i].Name() == name)
            return int(i);
    }
    return -1;
}

TemplateLibrary::ImportResult TemplateLibrary::ImportFile(const QString &path)
{
    Wait();
    ImportResult result;
    QString error;
    const std::optional<QByteArray> bytes = readSmallFile(path, &error);
    if (!bytes) {
        result.error = FormatText(QStringLiteral("IDS_GLABELS_IMPORTFAILED"), { error });
        return result;
    }
    const GlabelsFileContents contents = GlabelsTemplates::Read(*bytes, path);
    // A file that yields no templates reports the reader's error, or an empty-file message when
    // there is none.
    if (contents.templates.isEmpty()) {
        result.error = contents.error.isEmpty()
            ? GetText(QStringLiteral("IDS_GLABELS_IMPORTEMPTY"))
            : FormatText(QStringLiteral("IDS_GLABELS_IMPORTFAILED"), { contents.error });
        return result;
    }

    // Kept under its own name in the user's folder; a different file of
    // the same name gets a number.
    const QDir dir(m_userFolder);
    const QFileInfo info(path);
    QString target = dir.filePath(info.fileName());
    // Example: "avery.xml" exists with other bytes, so "avery-2.xml" is tried, and so on up to
    // "-999"; the new name always ends in ".xml".
    for (int n = 2; QFileInfo::exists(target) && readSmallFile(target) != bytes && n < 1000; ++n)
        target = dir.filePath(info.completeBaseName() + QStringLiteral("-%1.xml").arg(n));
    // The file counts as kept when it is the target itself, the target already holds the same
    // bytes, or the folder and copy succeed.
    const bool kept = QFileInfo(target).absoluteFilePath() == info.absoluteFilePath()
        || (readSmallFile(target) == bytes)
        || (dir.mkpath(QStringLiteral(".")) && QFile::copy(path, target));
    if (!kept)
        result.error = FormatText(QStringLiteral("IDS_GLABELS_IMPORTNOTKEPT"), { m_userFolder });

    // The templates are added in memory even when keeping the file failed; being appended last,
    // they win over any earlier template of the same brand and part.
    m_raw.templates << contents.templates;
    m_raw.paperSizes << contents.paperSizes;
    m_products = Resolve(m_raw);
    for (const GlabelsTemplate &t : contents.templates) {
        const QString key = productKey(t.brand, t.part);
        // Each imported template adds the index of its resolved product once; the indices are then
        // sorted ascending.
        for (size_t i = 0; i < m_products.size(); ++i) {
            if (productKey(m_products[i].brand, m_products[i].part) == key && !result.products.contains(int(i)))
                result.products << int(i);
        }
    }
    std::sort(result.products.begin(), result.products.end());
    return result;
}
