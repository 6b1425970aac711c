#pragma once
#include "engine/Layer.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <utility>
#include <vector>

class LessonScreen;
class ModuleFlow;

// The layer every lesson opens in, over the screen it was opened on: records the lesson as the
// resume point, hosts the reader (guided presenter first) with the lesson's quiz and explainer
// buttons, swaps the reader for the typed practice and its result page, and hands over to the
// lesson quiz and the explainers. Closing it forgets the resume point.
class LessonGate : public Layer {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/LessonGate");
    static inline const QString EXPLAINER_PATH = QStringLiteral("games/explainers/ExplainerPlayer");
    static constexpr int LAYER = 100;
    static constexpr int PICKER_LAYER = 140;
    static inline const QString QUIZ_TEXT = QStringLiteral("تمارين الاختيار من متعدد ▶");
    static inline const QString EXPLAINERS_TEXT = QStringLiteral("شروحات متحركة لهذا الدرس");
    static inline const QString PRAISE = QStringLiteral("أحسنت!");
    static inline const QString NO_TYPED = QStringLiteral("لم نجد تمارين بإجابة حرّة لهذا المحور.");
    static inline const QString SCORE = QStringLiteral("أجبت صحيحاً عن %1 من %2");
    static inline const QString NO_TYPED_HINT =
        QStringLiteral("يمكنك فتح الاختيار من متعدد للاطلاع على المتاح، أو العودة للقائمة.");
    static inline const QString BACK_TEXT = QStringLiteral("رجوع للقائمة");
    static inline const QString CLOSE_TEXT = QStringLiteral("إغلاق");
    static inline const QString GRAPHICAL = QStringLiteral("graphical_discussion");

    // Explainer topic id to the Arabic keywords that call for it, in table order.
    using TopicKeywords = std::vector<std::pair<QString, QStringList>>;
    static const TopicKeywords& TOPIC_KEYWORDS();

    explicit LessonGate(QWidget* parent = nullptr);
    ~LessonGate() override;

    // Call once, right after the gate is added to its host. legacy_target is accepted and unused.
    Q_INVOKABLE void open(const QString& lesson_file, const QString& legacy_target = QString(),
                          bool skip_confidence = false);
    Q_INVOKABLE void _close();

    // The packaged lessons/<file>.json as an object, read directly (not through the lesson cache);
    // an empty object when it is missing, broken or no object.
    static nlohmann::json _load_lesson_data(const QString& lesson_file);
    static QString _normalize_ar(const QString& text);
    static QString _lesson_text(const nlohmann::json& doc);
    static QStringList _lesson_topics(const nlohmann::json& doc, const QString& year);
    // The lesson's packaged decks: "<level>_MATH_<module>", then "ported/<level>_<module>".
    static QStringList _module_quiz_files(const nlohmann::json& doc);
    QStringList _lesson_topics() const;

    void _on_go_mcq();
    void _on_lesson_animations();
    void _open_topic(const QString& id);
    void _show_topic_picker();
    void _on_practice_requested(const QVariantMap& practice);
    void _on_flow_finished(const QVariantMap& results);

    QString lesson_file() const { return _lesson_file; }
    const nlohmann::json& lesson_data() const { return *_lesson_data; }
    LessonScreen* reader() const;
    ModuleFlow* flow() const;
    QWidget* result_page() const { return _result.data(); }
    Layer* picker() const { return _picker.data(); }
    QWidget* background() const { return _background; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QColor _pick(const QColor& dark, const QColor& light) const;
    void _clear_background();
    void _add_button_row();
    bool _navigation_busy() const;
    QString _topic_title(const QString& id) const;

    std::unique_ptr<nlohmann::json> _lesson_data;
    QString _lesson_file;
    QWidget* _background = nullptr;
    QPointer<LessonScreen> _reader;
    QPointer<ModuleFlow> _flow;
    QPointer<QWidget> _result;
    QPointer<Layer> _picker;
    bool _registered = false;
    bool _closing = false;
};
