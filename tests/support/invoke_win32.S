# Calls a stdcall function with its stack slots and checks, on return, that the callee
# removed exactly those slots and kept the callee-saved registers. A caller with a frame
# pointer would otherwise hide a wrong slot count.
#
# uint32_t kovask_invoke_stdcall(void* fn, const uint32_t* slots, uint32_t count,
#                                uint32_t* problems)
# problems: 1 ebx, 2 esi, 4 edi, 8 esp, 16 the stack mark, 32 ebp changed by the callee.
    .text
    .globl _kovask_invoke_stdcall
_kovask_invoke_stdcall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl %ebp                  # a copy of ebp and a mark, right above the slots
    pushl $0xC0FFEE11
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    leal (%esi,%ecx,4), %edi
1:  testl %ecx, %ecx
    jz 2f
    subl $4, %edi
    pushl (%edi)
    decl %ecx
    jmp 1b
2:  movl $0x1B1B1B1B, %ebx
    movl $0x51515151, %esi
    movl $0xD1D1D1D1, %edi
    call *8(%ebp)
    xorl %ecx, %ecx
    cmpl $0x1B1B1B1B, %ebx
    je 3f
    orl $1, %ecx
3:  cmpl $0x51515151, %esi
    je 4f
    orl $2, %ecx
4:  cmpl $0xD1D1D1D1, %edi
    je 5f
    orl $4, %ecx
5:  leal -20(%ebp), %edx
    cmpl %edx, %esp
    je 6f
    orl $8, %ecx
    movl %edx, %esp
6:  cmpl $0xC0FFEE11, (%esp)
    je 7f
    orl $16, %ecx
7:  cmpl 4(%esp), %ebp
    je 8f
    orl $32, %ecx
8:  movl 20(%ebp), %edx
    movl %ecx, (%edx)
    addl $8, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
