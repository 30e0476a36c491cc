// Reads a gLabels template file from arbitrary bytes and maps what it holds
// onto stocks, as the stock chooser does with every installed file. Whatever
// the file says, a usable product must give a stock the program can draw and
// print.
#include "document/GlabelsTemplates.h"
#include "document/TemplateLibrary.h"
#include "document/TemplateStock.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const GlabelsFileContents contents = GlabelsTemplates::Read(bytes);
    const std::vector<TemplateProduct> products
        = TemplateLibrary::Resolve({ contents.templates, contents.paperSizes });
    for (const TemplateProduct &p : products) {
        if (!p.mapping.Usable())
            continue;
        const TEtikett stock = p.Stock();
        if (!stock.IsUsableLayout())
            std::abort();
    }
    return 0;
}
