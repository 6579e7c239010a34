// The progress dialog of long work a window starts: it appears only when the
// work lasts over half a second, and its cancel button makes the work's
// progress callback answer false (the work then stops and writes nothing).
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace shell {

class WorkProgress {
public:
    WorkProgress(const QString& label, QWidget* parent);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // What the work calls with (done, total): false once the user cancelled.
    std::function<bool(int, int)> callback();
    // Closes the dialog before what follows the work (a message, a refresh).
    void finish();

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace shell
