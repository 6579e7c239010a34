#include "shell/work_progress.h"

#include <QProgressDialog>

namespace shell {

WorkProgress::WorkProgress(const QString& label, QWidget* parent)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, 0, parent))
{
    dialog_->setMinimumDuration(500);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoReset(false);
}

WorkProgress::~WorkProgress() = default;

std::function<bool(int, int)> WorkProgress::callback()
{
    return [d = dialog_.get()](int done, int total) {
        d->setMaximum(total);
        d->setValue(done); // a window-modal dialog handles the cancel button here
        return !d->wasCanceled();
    };
}

void WorkProgress::finish() { dialog_->reset(); }

} // namespace shell
