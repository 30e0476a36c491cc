// Reads the settings file from arbitrary bytes. Whatever it accepts must
// survive being written and read again with every value as it was, and a
// value the program sets must read back without changing any other.
#include "platform/SettingsFile.h"

#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Every value of |original| reads the same from |copy|.
void requireSameValues(const SettingsFile &original, const SettingsFile &copy)
{
    for (const SettingsFile::Section &section : original.sections()) {
        const SettingsFile::Section *other = copy.section(section.name);
        require(other != nullptr || section.names().isEmpty());
        for (const QString &name : section.names())
            require(other->find(name) && *other->find(name) == *section.find(name));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<SettingsFile> file = SettingsFile::parse(bytes);
    if (!file)
        return 0;
    const std::optional<SettingsFile> again = SettingsFile::parse(file->serialize());
    require(again.has_value());
    requireSameValues(*file, *again);

    // The program writes a value into the last section and a new one.
    const QString section = file->sections().isEmpty() ? QString() : file->sections().constLast().name;
    std::optional<SettingsFile> changed = *file;
    changed->obtainSection(section).set(QStringLiteral("Fuzz"), QStringLiteral("x=\\n\r\n;y"));
    changed->obtainSection(QStringLiteral("Neu\\Tief")).set(QStringLiteral("[a]"), QStringLiteral("1"));
    const std::optional<SettingsFile> written = SettingsFile::parse(changed->serialize());
    require(written.has_value());
    requireSameValues(*changed, *written);
    return 0;
}
