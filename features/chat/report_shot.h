#pragma once
// A report's image: picking a PNG, JPEG or WebP file through the device's file picker (a port:
// the native file dialog, a fake in tests), checking what the bytes really are, shrinking the
// picture to 1600 px on its longer side with a Lanczos filter, encoding it as a JPEG of at most
// 600000 bytes, and cutting that JPEG into the base64 parts of the `report_shot` requests.
// The preparation is pure and safe to run off the main thread.

#include "engine/var.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

class ReportShot : public QObject {
    Q_OBJECT
public:
    static constexpr int MAX_SIDE = 1600;
    static constexpr qint64 SHOT_MAX = 600000;
    static constexpr double QUALITIES[] = {0.8, 0.6, 0.4};
    static constexpr qint64 SOURCE_MAX = 25LL * 1024 * 1024;
    static constexpr int PART_CHARS = 12000;
    static constexpr int MAX_PARTS = 70;
    // A picture is refused before it is decoded when its header claims more than this.
    static constexpr qint64 DECODE_PIXELS_MAX = 50LL * 1000 * 1000;
    static constexpr int DECODE_SIDE_MAX = 20000;
    static inline const QString MIMES = QStringLiteral("image/png, image/jpeg, image/webp");
    static inline const QString PATTERNS = QStringLiteral("*.png, *.jpg, *.jpeg, *.webp");

    // The sentences the player reads.
    static inline const QString NOT_READ = QStringLiteral("That file could not be read.");
    static inline const QString TOO_LARGE = QStringLiteral("That file is too large. Pick an image under 25 MB.");
    static inline const QString NO_PICKER = QStringLiteral("This browser cannot open a file picker here.");
    static inline const QString NOT_IMAGE = QStringLiteral("Pick a PNG, JPEG or WebP image.");
    static inline const QString NOT_OPENED = QStringLiteral("That image could not be opened. Pick another PNG, JPEG or WebP.");
    static inline const QString TOO_BIG_PICTURE =
        QStringLiteral("That image is too large to open. Pick a smaller PNG, JPEG or WebP.");
    static inline const QString TOO_DETAILED =
        QStringLiteral("That image is too detailed to send under 600 KB. Crop it or pick another.");

    // The device's file picker: calls done once with the chosen file's path, or with an empty
    // path when the player cancels.
    class Picker {
    public:
        virtual ~Picker() = default;
        virtual void pick(QWidget* window, std::function<void(const QString& path)> done) = 0;
    };
    // The desktop's native file dialog, made on the first pick and reused.
    class DialogPicker : public Picker {
    public:
        ~DialogPicker() override;
        void pick(QWidget* window, std::function<void(const QString& path)> done) override;

    private:
        QPointer<QFileDialog> dialog_;
    };

    explicit ReportShot(QObject* parent = nullptr);
    ~ReportShot() override;

    void set_picker(std::unique_ptr<Picker> picker) { picker_ = std::move(picker); }
    // The window the dialog centres on.
    QPointer<QWidget> window;
    // Shows the picker; the answer comes later as picked or failed; a cancel emits nothing.
    void open();
    // Reads a chosen file: its bytes and its name without folders, or why not.
    void take_file(const QString& path);

    struct Prepared {
        bool ok = false;
        QByteArray jpg;
        QImage image;
        double quality = 0.0;
        QString why;
    };
    // "png", "jpg", "webp" or "" from the first bytes alone.
    static QString kind_of(const QByteArray& data);
    static Prepared prepare(const QByteArray& data);
    // Shrinks in place so that the longer side is at most MAX_SIDE (Lanczos).
    static void shrink(QImage& picture);
    // The longer side scaled to side (each side rounded, at least 1), with a Lanczos-3 filter.
    static QImage lanczos(const QImage& picture, const QSize& size);
    // The JPEG in base64 (standard alphabet, padded), in pieces of PART_CHARS.
    static QStringList parts(const QByteArray& jpg);
    // One `report_shot` request per part.
    static engine::Array ops(qint64 report_id, const QStringList& parts);

Q_SIGNALS:
    void picked(const QByteArray& data, const QString& name);
    void failed(const QString& why);

private:
    std::unique_ptr<Picker> picker_;
};
