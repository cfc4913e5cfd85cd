! Prints the records of a command file (i: 280 integers a record) or a neutral plot file
! (r: 200 reals a record), read as unformatted sequential records, one word a line.
program devdump
  implicit none
  character(len=1024) :: path
  character(len=8) :: kind
  integer :: ios, n, i
  integer(4) :: iw(280)
  real(4) :: rw(200)
  call get_command_argument(1, path)
  call get_command_argument(2, kind)
  open(10, file=trim(path), form='unformatted', access='sequential', status='old', &
       action='read', iostat=ios)
  if (ios /= 0) then
    write(*,'(A)') 'cannot open'
    stop 2
  end if
  n = 0
  do
    if (kind(1:1) == 'i') then
      read(10, iostat=ios) iw
    else
      read(10, iostat=ios) rw
    end if
    if (ios < 0) exit
    if (ios > 0) then
      write(*,'(A,I0)') 'read error ', ios
      stop 3
    end if
    n = n + 1
    write(*,'(A,I0)') 'record ', n
    if (kind(1:1) == 'i') then
      do i = 1, 280
        write(*,'(I0)') iw(i)
      end do
    else
      do i = 1, 200
        write(*,'(F16.4)') rw(i)
      end do
    end if
  end do
  write(*,'(A,I0)') 'records ', n
end program devdump
