#pragma once
// File permissions as an ordinary user meets them. Tests that make a file or a folder read-only
// run on machines where they may be root, whom permissions do not stop: while this lives, the
// calling thread gives up the powers that override them (it keeps them in reserve and takes them
// back at the end). Only the calling thread: what the test checks must run on it.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class SenzaPrivilegi
{
public:
    SenzaPrivilegi()
    {
        if (syscall(SYS_capget, &intestazione, prima) != 0)
            return;
        __user_cap_data_struct dopo[2] = {prima[0], prima[1]};
        dopo[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        tolti = syscall(SYS_capset, &intestazione, dopo) == 0;
    }
    ~SenzaPrivilegi()
    {
        if (tolti)
            syscall(SYS_capset, &intestazione, prima);
    }
    SenzaPrivilegi(const SenzaPrivilegi &) = delete;
    SenzaPrivilegi &operator=(const SenzaPrivilegi &) = delete;

private:
    __user_cap_header_struct intestazione{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct prima[2]{};
    bool tolti = false;
};
