// Any bytes, as text from outside would arrive: the maths normalisation, the plain and tagged
// forms, the rich-text converter and the math label's parser must end, quickly, without a fault.
#include "globals/TeXEngine.h"
#include "ui/RichText.h"
#include "ui/math/MathNode.h"
#include "ui/math/MathParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString source = TeXEngine::to_math_source(text);
    (void)TeXEngine::render_plain(text);
    (void)RichText::from_tags(TeXEngine::render_bbcode_auto(text));
    (void)TeXEngine::render_text_fragment(text);
    (void)math_dump(MathParser::_parse_string(text));
    const QStringList pieces = source.split('$');
    for (qsizetype i = 1; i < pieces.size(); i += 2) (void)math_dump(MathParser::_parse_string(pieces[i]));
    return 0;
}
