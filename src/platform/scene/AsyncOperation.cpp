/*
 * Ends an operation once; done_ is set before listeners run, so they see it done and a nested
 * Finish returns.
 */
#include "platform/scene/AsyncOperation.h"

namespace sf {

void AsyncOperation::Finish() {
    if (done_)
        return;
    done_ = true;
    completed.Invoke();
}

}  // namespace sf
