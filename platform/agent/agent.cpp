#include "platform/agent/agent.h"
