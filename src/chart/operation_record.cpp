#include "operation_record.h"

namespace smith {

void OperationRecord::add(const CanvasOp &op)
{
    if (m_ops.size() >= kMaxOps) {
        m_ops.pop_front();
        ++m_dropped;
    }
    m_ops.push_back(op);
}

void OperationRecord::clear()
{
    m_ops.clear();
    m_dropped = 0;
    ++m_clears;
}

} // namespace smith
