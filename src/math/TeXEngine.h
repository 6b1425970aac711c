#pragma once
#include <QObject>
#include <QString>

// The one place where maths text (Arabic prose with TeX between $ or $$) is prepared for display:
// the app-wide font, the normalised source the math label reads, plain Unicode for ordinary labels
// and bracket-tag text for rich-text labels. Every operation is a pure function of its argument.
class TeXEngine : public QObject {
    Q_OBJECT
public:
    explicit TeXEngine(QObject* parent = nullptr);  // installs the app-wide font

    // Loads the packaged Arabic font with the maths-symbol font as its fallback and makes it the
    // app-wide default; once per process, and only when both fonts load.
    static bool install_font();
    static bool font_installed();

    static QString to_math_source(const QString& value);
    static QString render(const QString& value);
    static QString to_bbcode(const QString& latex);
    static QString render_bbcode_auto(const QString& value);
    static QString render_plain(const QString& value);
    static QString render_text_fragment(const QString& value);
    static QString isolate_ltr(const QString& src);

private:
    // Converts the maths spans; with escape_prose, a "[" outside maths becomes "[lb]" so that text
    // from outside never turns into a tag.
    static QString render_spans(const QString& value, bool escape_prose);
};
